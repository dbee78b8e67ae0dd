// TuftGunTracer: the gun's set-up for a level and what both its phases share; the phases have files of their own.
#include "game/tools/TuftGunTracer.h"

#include <stdexcept>

#include "engine/async/Scheduler.h"
#include "engine/core/SceneObject.h"
#include "game/core/GameContent.h"
#include "game/core/GameDirector.h"
#include "game/core/LevelInPlay.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveAndLoad.h"
#include "game/services/SoundAndHapticManager.h"
#include "game/tools/ContentComponents.h"
#include "game/ui/hud/GuiManager.h"

namespace Kesto::Tools {

namespace {
// Null when there is no director or no sound table; callers then go without the tufting sound.
const MasterData::SoundSetting* TuftingSound() {
    GameDirector* director = GameDirector::Instance();
    return director && director->SeAndBgm() ? &director->SeAndBgm()->TuftingSfx() : nullptr;
}
}  // namespace

Engine::Transform* TuftGunTracer::BurlapTransform() {
    LevelInPlay* level = LevelInPlay::Current();
    return level ? level->BurlapTransform() : nullptr;
}

bool TuftGunTracer::SkipsPixelsHolders() {
    LevelInPlay* level = LevelInPlay::Current();
    return level && level->LevelDetail().SkipPixelsHolders();
}

// The arguments are taken by value because this coroutine suspends and uses them afterwards. The
// callbacks are stored only after the paths and holders have been read.
Engine::Task<> TuftGunTracer::InitializeWith(std::vector<glm::vec4> levelColors, std::function<void()> onFinish,
                                             std::function<void(int)> onChangeYarn) {
    if (!config) config = GameContent::Of(GetRuntime()).tuftGun;
    // Config() is a dynamic_cast, so a configuration of another pen-like type ends in the
    // exception just as a missing one does.
    const Config::TuftGunConfig* cfg = Config();
    if (!cfg) throw std::logic_error("tufting gun without its configuration");
    if (const MasterData::SoundSetting* sound = TuftingSound()) sfxId = sound->playOptions.id;
    if (feedbacks)
        if (Engine::FeedbackEntry* haptics = feedbacks->Find("Haptics")) haptics->active = SaveAndLoad::ShouldVibrate();

    colors = levelColors;
    pixelMaterials.clear();
    for (const glm::vec4& c : levelColors) {
        // Each colour gets its own copy, so setting the colour does not touch the configured
        // material. The order follows levelColors: pixelMaterials[i] carries colors[i].
        Engine::MaterialPtr m = cfg->PixelMaterial() ? cfg->PixelMaterial()->Instantiate()
                                                     : std::make_shared<Engine::Material>("YarnPixel", "lit");
        if (!cfg->PixelMaterial()) m->SetName("YarnPixel_Instance");
        m->SetColor(cfg->ColorParameterName(), c);
        pixelMaterials.push_back(std::move(m));
    }

    co_await DraggablePathTracer::Initialize();
    if (pathsHolder)
        if (LevelInPlay* level = LevelInPlay::Current())
            CheckYarnLength(pathsHolder->Object(), cfg->PaintInterval(), level->LevelAssetFile(assetName));
    co_await ReadPixelsHolders();
    onFinishCallback = std::move(onFinish);
    onChangeYarnCallback = std::move(onChangeYarn);

    // The equipped skin; an index the authored guns do not have (a catalogue that shrank) shows gun 0.
    const PlayerData data = PlayerData::Load();
    const Inventory* inUse = data.InUse(Item::Types::GUN);
    int index = inUse ? inUse->Index : 0;
    // With 3 guns, a saved index of 5 becomes 0, and the loop below leaves exactly one gun active.
    // Without guns, model and gunAnimator keep their values.
    if (index < 0 || index >= static_cast<int>(guns.size())) index = 0;
    for (size_t i = 0; i < guns.size(); ++i) guns[i]->Object().SetActive(static_cast<int>(i) == index);
    if (!guns.empty()) {
        model = &guns[static_cast<size_t>(index)]->GetTransform();
        gunAnimator = guns[static_cast<size_t>(index)]->anim;
    }
}

// Loads the holders' asset unless pixelsHolderTrans is already set, then collects the holders and
// counts their pixels for the progress bar. Without a level there is nothing to load from, so it
// throws.
Engine::Task<> TuftGunTracer::ReadPixelsHolders() {
    if (!pixelsHolderTrans) {
        LevelInPlay* level = LevelInPlay::Current();
        if (!level) throw std::logic_error("tufting gun: no level manager to load " + pixelHoldersAssetName);
        Engine::SceneObject* loaded = co_await level->LoadLevelAsset(pixelHoldersAssetName);
        if (Engine::Transform* burlap = BurlapTransform()) loaded->transform.SetParent(burlap, true);
        pixelsHolderTrans = &loaded->transform;
    }
    pixelsHolders = pixelsHolderTrans->Object().GetComponentsInChildren<PixelsHolder>(true);
    // No holder is current until the reveal phase moves the index to 0 or above.
    pixelsHolderIndex = -1;
    pixelIndex = 0;
    co_await Engine::EndOfFrame();
    const bool skip = SkipsPixelsHolders();
    for (PixelsHolder* holder : pixelsHolders) {
        // Skipped holders stay in the list but are switched off and add nothing to totalPoints.
        // The others add to the count already there instead of replacing it.
        if (skip) holder->Object().SetActive(false);
        else totalPoints += static_cast<int>(holder->pixles.size());
    }
}

const std::vector<Engine::Transform*>& TuftGunTracer::PointsForLineDrawer() const {
    // The method returns a reference, so the empty result needs storage that outlives the call.
    static const std::vector<Engine::Transform*> kNone;
    TuftingGun* gun = model ? model->Object().GetComponent<TuftingGun>() : nullptr;
    return gun ? gun->PointsForLineDrawer() : kNone;
}

// The index is stored and passed to the symbol even when the level has no such colour; only the
// aim's colour needs a valid one.
void TuftGunTracer::ColorIndex(int index) {
    colorIndex = index;
    if (aim && index >= 0 && index < static_cast<int>(colors.size())) aim->color = colors[static_cast<size_t>(index)];
    if (aimSymbol) aimSymbol->SetColorIndex(index);
}

bool TuftGunTracer::IsPunching() const { return gunAnimator && gunAnimator->Flag(kPunchingFlag); }

void TuftGunTracer::SetPunching(bool on) {
    if (gunAnimator) gunAnimator->SetFlag(kPunchingFlag, on);
}

void TuftGunTracer::PlaySound() {
    if (const MasterData::SoundSetting* sound = TuftingSound()) SoundAndHapticManager::Play(*sound);
}

// Both counts are cast to float because integer division would give 0 until the end: 30 of 120
// points shows 0.25. A total of 0 leaves the bar alone.
void TuftGunTracer::Progress() {
    if (UI::Hud* hud = UI::CurrentHud())
        if (hud->StepProgressBar() && totalPoints > 0)
            hud->StepProgressBar()->Percentage(static_cast<float>(pointsCounter) / static_cast<float>(totalPoints));
}

// A missing setting or one without a clip makes the stitch silent.
void TuftGunTracer::Punched() {
    const MasterData::SoundSetting* punch = SoundAndHapticManager::Setting("tuftPunchSfx");
    if (punch && punch->clip) SoundAndHapticManager::PlayAccent(*punch);
}

// Emptying pixelsHolders is also what stops a running reveal: after its current wait GoReveal()
// finds no holder and returns.
void TuftGunTracer::CleanUp() {
    pixelMaterials.clear();
    colors.clear();
    pixelsHolders.clear();
}

}  // namespace Kesto::Tools
