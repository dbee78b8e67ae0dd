/*
 * Lets the player rub the shaver over the rug and measures the shaved share with the colour
 * counter. Initialize hands the level's picture to the mask, the counter and the colour reader's
 * surface, and gives the rug the counter's painted layer as its shave map. AutoRun moves the frame
 * into its pose and then invites the player to rub. The shaver's interactable flag is the gate:
 * OnUpdate measures while it is set, and ShowShaved clears it at the end.
 */
#include "game/level/steps/ShaveStep.h"

#include "engine/paint/PaintableTexture.h"
#include "engine/tween/Tween.h"
#include "game/core/GameDirector.h"
#include "game/level/InUseModel.h"
#include "game/level/LevelManager.h"
#include "game/services/SoundAndHapticManager.h"
#include "game/ui/hud/CameraMan.h"

namespace Kesto::Steps {

Engine::Task<> ShaveStep::Initialize() {
    LevelManager* level = LevelManager::Instance();
    GameDirector* director = GameDirector::Instance();
    if (!level || !director || !shaver) throw std::logic_error("shave step without a level, a director or a shaver");
    const MasterData::LevelDetail& detail = level->LevelDetail();
    const auto& catalogue = *director->LevelDetailMasterData();
    // Stays off until the invitation in AutoRun is answered, so OnUpdate does nothing before that.
    shaver->IsInteractable(false);
    const Engine::TexturePtr picture = detail.AlbedoTexture();
    if (colorToRead && catalogue.ColorToRead()) {
        // A fresh instance takes the level's textures, so the catalogue's own material is not
        // altered by this level.
        Engine::MaterialPtr read = catalogue.ColorToRead()->Instantiate();
        read->SetTexture("_MainTex", picture);
        if (colorCounter && colorCounter->Target()) read->SetTexture("_MaskMap", colorCounter->Target()->Texture());
        colorToRead->SetMaterial(read);
    }
    // The rug's pile is shaved where the shaver has painted its layer.
    if (level->WoodFrame() && level->WoodFrame()->rugSurface && colorCounter && colorCounter->Target())
        if (const Engine::MaterialPtr& rug = level->WoodFrame()->rugSurface->GetMaterial())
            rug->SetTexture("_ShaveMap", colorCounter->Target()->Texture());
    if (cutOutMask) cutOutMask->SetTexture(picture);
    if (colorCounter) colorCounter->SetMaskTexture(picture);
    if (perfectCutout) {
        if (catalogue.PerfectCutout()) {
            Engine::MaterialPtr perfect = catalogue.PerfectCutout()->Instantiate();
            // Levels without a perfect cut-out texture fall back on their plain cut-out texture.
            perfect->SetTexture("_BaseMap",
                                detail.PerfectCutoutTexture() ? detail.PerfectCutoutTexture() : detail.CutoutTexture());
            perfectCutout->SetMaterial(perfect);
        }
        // Hidden until ShowShaved puts it in place of the shaved rug.
        perfectCutout->Object().SetActive(false);
    }
    ShowInUseModel(shaverModels, Item::Types::SHAVER);
    // The connection is kept in a member and tied to the step's life token, since the listener
    // uses this step.
    if (colorReader) colorHeard_ = colorReader->OnColor().Listen([this](glm::vec4 color) { ShowParticles(color); }, LifeToken());
    co_await StepBase::Initialize();
}

void ShaveStep::AutoRun() {
    StepBase::AutoRun();
    if (colorCounter) colorCounter->Object().SetActive(true);
    ResetProgress();
    if (WoodFrame* wood = Frame(); wood && placeHolder) {
        Engine::Transform& frame = wood->GetTransform();
        Engine::TweenRotate(frame, placeHolder->EulerAngles(), 0.25f).SetOwner(*this);
        // The move starts as the quarter-second turn ends, so the frame is in its pose after 0.25
        // + 0.5 = 0.75 s. The sound and the invitation hang on this later tween.
        Engine::TweenMove(frame, placeHolder->Position(), 0.5f)
            .SetDelay(0.25f)
            .SetOwner(*this)
            .OnComplete([this] {
                if (colorToRead) colorToRead->Object().SetActive(true);
                ToolSound(SoundAndHapticManager::Play);
                InviteToRub("final touch!", [this] { shaver->IsInteractable(true); });
            });
    }
    if (CameraMan* cameras = CameraMan::Instance()) cameras->Activate("shaver_vcam");
}

// Shared by the played and the restored ending. Clearing the flag here also stops OnUpdate from
// measuring or finishing again on later frames.
void ShaveStep::ShowShaved() {
    if (perfectCutout) perfectCutout->Object().SetActive(true);
    if (colorCounter) colorCounter->Object().SetActive(false);
    shaver->IsInteractable(false);
    shaver->Object().SetActive(false);
}

void ShaveStep::RestoreFinished() {
    if (WoodFrame* wood = Frame(); wood && placeHolder) {
        Engine::Transform& frame = wood->GetTransform();
        // The same pose the tweens in AutoRun reach, set at once.
        frame.SetEulerAngles(placeHolder->EulerAngles());
        frame.SetPosition(placeHolder->Position());
    }
    if (colorToRead) colorToRead->Object().SetActive(true);
    ShowShaved();
}

void ShaveStep::OnUpdate() {
    if (!shaver || !shaver->IsInteractable()) return;
    liftHint_.Update(GetRuntime());
    const float ratio = colorCounter ? colorCounter->Ratio(cutOutColor) : 0.f;
    // Progress is measured against the goal, not the whole shape: with a goal of 0.9, a shaved
    // share of 0.45 shows as one half and 0.9 as full.
    ShowProgress(ratio / minRatioToComplete);
    if (ratio < minRatioToComplete) return;
    ToolSound(SoundAndHapticManager::Stop);
    ShowShaved();
    ShowInfinityAndFinger(false);
    Finish();
}

void ShaveStep::ShowParticles(glm::vec4 color) {
    for (Engine::ParticleEffect* fx : particles) {
        if (particleMat) particleMat->SetColor(materialColorParameter, color);
        if (fx && !fx->IsPlaying()) fx->Play();
        // Inside the loop, so the number of vibrations per colour follows the number of effects in
        // the list, even for those already playing.
        SoundAndHapticManager::Vibrate("Failure");
    }
}

}  // namespace Kesto::Steps
