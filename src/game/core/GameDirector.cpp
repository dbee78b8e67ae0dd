#include "game/core/GameDirector.h"

#include <fmt/format.h>

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Publisher.h"
#include "engine/save/SaveStore.h"
#include "game/core/GameContent.h"
#include "game/core/IntroSceneManager.h"
#include "game/core/PlayerData.h"
#include "game/core/RuntimeAccess.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LevelContent.h"
#include "game/services/SaveAndLoad.h"
#include "game/services/SoundAndHapticManager.h"
#include "game/ui/Notice.h"

namespace Kesto {

void GameDirector::OnStart() {
    if (!IsInstance()) return;   // a second copy from a reloaded intro is going away
    Engine::Log::Debug("GameDirector Started!");
    GetRuntime().GetInputSettings().multiTouchEnabled = false;
    // The store says so once per run of failed writes, and logs each of them.
    GetRuntime().Service<Engine::SaveStore>().SetFailureHandler([&runtime = GetRuntime()](const std::string&) {
        if (!runtime.ShuttingDown()) UI::Notice::Show(runtime, kSaveFailedText);
    });
    Initialize();
}

void GameDirector::OnDestroy() {
    if (auto* store = GetRuntime().FindService<Engine::SaveStore>(); store && IsInstance()) store->SetFailureHandler(nullptr);
    PersistentSingleton::OnDestroy();
}

const std::shared_ptr<MasterData::LevelDetailMasterData>& GameDirector::LevelDetailMasterData() const {
    return GameContent::Of(GetRuntime()).levels;
}

const std::shared_ptr<MasterData::RewardItemMasterData>& GameDirector::RewardItemMasterData() const {
    return GameContent::Of(GetRuntime()).rewards;
}

const std::shared_ptr<MasterData::SeAndBgmMasterData>& GameDirector::SeAndBgm() const {
    return GameContent::Of(GetRuntime()).sounds;
}

void GameDirector::Initialize() {
    auto& publisher = Engine::Publisher::Of(GetRuntime());
    publisher.Setup();
    publisher.ShowBanner();
    LevelDetailMasterData()->Initialize();
    MigratePlayerData(*RewardItemMasterData(), TotalLevels());
    if (introScene) {
        IntroSceneManager* intro = introScene;
        introScene = nullptr;   // the intro scene goes away with the load it asks for
        intro->Leave();
    }
}

void GameDirector::ShowVideoAd(std::function<void()> onFinishCallback) {
    auto& sound = Engine::SoundManager::Of(GetRuntime());
    auto& publisher = Engine::Publisher::Of(GetRuntime());
    // Only an advert on show takes the game's sound. With none, a pause would still cut the
    // music for the frame the continuation waits: at a step's change that is a slow frame,
    // seconds of silence on a phone.
    if (publisher.ShowsInterstitials()) {
        sound.PauseTrack(Engine::SoundTrack::Music);
        sound.Mute(Engine::SoundTrack::Master);
    }
    // The continuation touches nothing of the director: it may run after a scene change.
    publisher.ShowInterstitial("unspecified", [cb = std::move(onFinishCallback)] {
        auto& s = Engine::SoundManager::Of(CurrentRuntime());
        // The music track always goes on again: with the sound off it is silent under the
        // muted master, and it must be running when the player turns the sound back on.
        s.PlayTrack(Engine::SoundTrack::Music);
        if (SaveAndLoad::HasSound()) s.Unmute(Engine::SoundTrack::Master, 1.f);
        else s.Mute(Engine::SoundTrack::Master);
        if (cb) cb();
    });
}

void IntroSceneManager::Leave() {
    AnalyticsManager::OnGameStart();
    auto& sound = Engine::SoundManager::Of(GetRuntime());
    if (SaveAndLoad::HasSound())
        sound.Unmute(Engine::SoundTrack::Master, 1.f);
    else
        sound.Mute(Engine::SoundTrack::Master);
    if (GameDirector* d = GameDirector::Instance(); d && d->SeAndBgm())
        SoundAndHapticManager::Play(d->SeAndBgm()->MainBgm());
    sound.SetVolume(Engine::SoundTrack::Music, 0.5f);
    const std::string scene = SceneToOpen();
    const int level = PlayerData::Load().Level;
    if (scene == levelScene && !LevelContent::Of(GetRuntime()).Arrived(level)) opening_ = OpenWhenArrived(scene, level);
    else Scenes().Load(scene);
}

Engine::Task<> IntroSceneManager::OpenWhenArrived(std::string scene, int level) {
    co_await LevelContent::Of(GetRuntime()).WaitFor(level);
    Scenes().Load(scene);
}

std::string IntroSceneManager::SceneToOpen() {
    if (levelScene.empty()) return nextScene;
    PlayerData data = PlayerData::Load();
    if (!data.ResumeAt) return nextScene;
    const StepMark mark = *data.ResumeAt;
    GameDirector* director = GameDirector::Instance();
    const int levels = director ? director->TotalLevels() : 0;
    // The record names the level to play next; a mark of any other is from another catalogue.
    if (mark.Level == data.Level && mark.Level >= 0 && mark.Level < levels && mark.Step >= 0 && mark.Step < levelSteps)
        return levelScene;
    Engine::Log::Warning(fmt::format("Save file: the level left at level {0}, step {1} is not in the game any more "
                                     "(level {2} of {3}, {4} steps); it starts again from the shop",
                                     mark.Level, mark.Step, data.Level, levels, levelSteps));
    data.ResumeAt.reset();
    data.Save(false);
    return nextScene;
}

}  // namespace Kesto
