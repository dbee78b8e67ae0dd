#include "game/core/GameDirector.h"

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Publisher.h"
#include "engine/save/SaveStore.h"
#include "game/core/GameContent.h"
#include "game/core/PlayerData.h"
#include "game/core/RuntimeAccess.h"
#include "game/core/SaveAndLoad.h"

namespace Kesto {

void GameDirector::OnStart() {
    if (!IsInstance()) return;   // a second copy from a reloaded intro is going away
    Engine::Log::Debug("GameDirector Started!");
    GetRuntime().GetInputSettings().multiTouchEnabled = false;
    // The store says so once per run of failed writes, and logs each of them.
    GetRuntime().Service<Engine::SaveStore>().SetFailureHandler([&runtime = GetRuntime(), show = showNotice](const std::string&) {
        if (show && !runtime.ShuttingDown()) show(runtime, kSaveFailedText);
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
    if (leaveIntro) {
        std::function<void()> leave = std::move(leaveIntro);
        leaveIntro = nullptr;   // the intro scene goes away with the load it asks for
        leave();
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

}  // namespace Kesto
