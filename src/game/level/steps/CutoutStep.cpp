#include "game/level/steps/CutoutStep.h"

#include "engine/async/Scheduler.h"
#include "engine/bus/MessageBus.h"
#include "engine/core/Runtime.h"
#include "game/core/GameDirector.h"
#include "game/core/PlayerData.h"
#include "game/level/LevelManager.h"
#include "game/services/SoundAndHapticManager.h"
#include "game/ui/hud/GuiManager.h"

namespace Kesto::Steps {

namespace {
const MasterData::SoundSetting* CutoutSfx() {
    GameDirector* director = GameDirector::Instance();
    return director && director->SeAndBgm() ? &director->SeAndBgm()->CutoutSfx() : nullptr;
}
}  // namespace

void ShowInUseModel(const std::vector<Engine::SceneObject*>& models, Item::Types itemType) {
    const PlayerData data = PlayerData::Load();
    const Inventory* inUse = data.InUse(itemType);
    int index = inUse ? inUse->Index : 0;
    // A record from another catalogue may name a skin this scene has no model for.
    if (index < 0 || index >= static_cast<int>(models.size())) index = 0;
    for (size_t i = 0; i < models.size(); ++i)
        if (models[i]) models[i]->SetActive(static_cast<int>(i) == index);
}

Engine::Task<> CutoutStep::Initialize() {
    LevelManager* level = LevelManager::Instance();
    if (!level || !model) throw std::logic_error("cutout step without a level or a scissors holder");
    ShowInUseModel(scissorsModels, Item::Types::SCISSORS);
    Engine::SceneObject* loaded = co_await level->LoadLevelAsset(assetName);
    loaded->SetParent(&Object(), true);
    model->SetParent(loaded, false);
    model->transform.SetLocalPosition({0.f, 0.f, 0.f});
    path_ = loaded->GetComponent<Engine::TweenPath>();
    if (!path_) throw std::runtime_error("cutout step: \"" + assetName + "\" has no path");
    totalPoints = path_->WaypointCount() + 1;
    pointsCounter = 0;
    model->SetActive(false);
}

void CutoutStep::AutoRun() {
    if (UI::Hud* hud = UI::CurrentHud())
        if (hud->StepProgressBar()) hud->StepProgressBar()->CleanUp();
    model->SetActive(true);
    Engine::Tween tween = path_->GetTween();
    tween.SetOwner(*this)
        .OnComplete([this] { terminate_ = Terminate(); })
        .OnWaypointChange([this](int index) { OnWaypoint(index); });
    LevelManager* level = LevelManager::Instance();
    if (!level || !level->WoodFrame()) {
        tween.Play();
        return;
    }
    Engine::TweenRotate(level->WoodFrame()->GetTransform(), kTurnedFrame, 0.5f)
        .SetOwner(*this)
        .OnComplete([tween]() mutable { tween.Play(); });
}

void CutoutStep::OnWaypoint(int index) {
    if (index == 1) {
        path_->GetTween().TogglePause();
        if (UI::Hud* hud = UI::CurrentHud()) hud->ShowTapAndHold(true);
        press_.Await(*this, [this](Engine::Finger& f) { OnFingerDown(f); });
    }
    // Each cut segment snips; a pair of scissors closes at most about four times a second.
    if (index >= 2 && GetRuntime().Time() - lastSnip_ >= kSnipInterval) {
        lastSnip_ = GetRuntime().Time();
        if (const auto* snip = SoundAndHapticManager::Setting("cutSnipSfx")) SoundAndHapticManager::PlayAccent(*snip);
    }
    ++pointsCounter;
    if (UI::Hud* hud = UI::CurrentHud())
        if (hud->StepProgressBar())
            hud->StepProgressBar()->Percentage(static_cast<float>(pointsCounter) / static_cast<float>(totalPoints));
}

void CutoutStep::OnFingerDown(Engine::Finger&) {
    if (UI::Hud* hud = UI::CurrentHud()) hud->ShowTapAndHold(false);
    if (kasFx) kasFx->Play();
    path_->GetTween().TogglePause();
    if (const auto* sfx = CutoutSfx()) SoundAndHapticManager::Play(*sfx);
}

void CutoutStep::ShowCut() {
    model->SetActive(false);
    LevelManager* level = LevelManager::Instance();
    if (level && level->WoodFrame()) {
        level->WoodFrame()->Hide();
        level->WoodFrame()->ShouldCutOut(true);
    }
}

void CutoutStep::RestoreFinished() {
    // Where the turn at the start of the cut leaves the frame.
    LevelManager* level = LevelManager::Instance();
    if (level && level->WoodFrame()) level->WoodFrame()->GetTransform().SetEulerAngles(kTurnedFrame);
    pointsCounter = totalPoints;
    ShowCut();
}

Engine::Task<> CutoutStep::WillTerminate() {
    co_await Engine::EndOfFrame();
    if (const auto* sfx = CutoutSfx()) SoundAndHapticManager::Free(*sfx);
    if (kasFx) kasFx->Stop();
    ShowCut();
    LevelManager* level = LevelManager::Instance();
    if (level && level->WorldSpaceUi()) level->WorldSpaceUi()->LikeIt();
    co_await StepBase::WillTerminate();
}

void CutoutStep::OnDestroy() {
    press_.Cancel();
}

}  // namespace Kesto::Steps
