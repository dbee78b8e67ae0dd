/*
 * Starts a scene's music as soon as its clip can be had. OnStart tries once, and OnUpdate tries
 * again each frame while waiting_ is set.
 */
#include "game/services/SceneMusic.h"

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto {

void SceneMusic::OnStart() { waiting_ = !TryStart(); }

void SceneMusic::OnUpdate() {
    if (waiting_) waiting_ = !TryStart();
}

bool SceneMusic::TryStart() {
    const MasterData::SoundSetting* music = SoundAndHapticManager::Setting(setting);
    if (!music) return true;
    if (music->clip) {
        SoundAndHapticManager::PlayMusic(*music);
        return true;
    }
    if (music->clipPath.empty()) return true;
    Engine::ContentReader& content = Engine::AssetLoader::Of(GetRuntime()).Content();
    // Asked before reading: false here is the only result that keeps the wait going.
    if (content.Arriving(music->clipPath)) return false;
    // The reader keeps the clip, so every later start hands the same one over.
    MasterData::SoundSetting arrived = *music;
    try {
        arrived.clip = content.ReadClip(music->clipPath);
    } catch (const Engine::ContentError& e) {
        Engine::Log::Error(std::string("music: ") + e.what());
        // A failed read ends the wait too, or every frame would try and log it again.
        return true;
    }
    SoundAndHapticManager::PlayMusic(arrived);
    return true;
}

}  // namespace Kesto
