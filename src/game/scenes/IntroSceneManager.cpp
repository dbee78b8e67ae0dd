// The intro scene's leave: the game-start event, the music, and the first scene to open.
#include "game/scenes/IntroSceneManager.h"

#include <fmt/format.h>

#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "game/core/GameDirector.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveAndLoad.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/LevelContent.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto {

// Sets the master track before the music starts, so a player with sound off does not hear its
// beginning. Then it opens the chosen scene, at once or after the level's content has arrived.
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
    // Chosen before the level is read, because SceneToOpen may save a changed record.
    const std::string scene = SceneToOpen();
    const int level = PlayerData::Load().Level;
    // The wait applies to the level scene alone; the task is kept in a member while it runs.
    if (scene == levelScene && !LevelContent::Of(GetRuntime()).Arrived(level)) opening_ = OpenWhenArrived(scene, level);
    else Scenes().Load(scene);
}

// The scene name is taken by value, because the coroutine outlives the caller's local string.
Engine::Task<> IntroSceneManager::OpenWhenArrived(std::string scene, int level) {
    co_await LevelContent::Of(GetRuntime()).WaitFor(level);
    Scenes().Load(scene);
}

std::string IntroSceneManager::SceneToOpen() {
    // With no level scene set, resuming is off and the mark in the record is left alone.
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
    // Saved without the mark, so the next start does not meet the same stale one.
    data.ResumeAt.reset();
    data.Save(false);
    return nextScene;
}

}  // namespace Kesto
