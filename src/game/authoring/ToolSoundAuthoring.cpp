/*
 * Attaches a sound component to a tool, with its id and volume looked up by field name in the
 * sound settings.
 */
#include "engine/audio/MotionSound.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto::MainGameAuthoring {

void FollowTheHand(Engine::SceneObject& tool, const std::string& soundField, float fullSpeed) {
    const MasterData::SoundSetting* sound = SoundAndHapticManager::Setting(soundField);
    // A missing setting or an empty id leaves the tool without the component.
    if (!sound || sound->playOptions.id.empty()) return;
    auto* follow = tool.AddComponent<Engine::MotionSound>();
    follow->soundId = sound->playOptions.id;
    follow->volume = sound->playOptions.volume;
    follow->fullSpeed = fullSpeed;
    follow->minPitch = 0.85f;
    follow->maxPitch = 1.12f;
}

}  // namespace Kesto::MainGameAuthoring
