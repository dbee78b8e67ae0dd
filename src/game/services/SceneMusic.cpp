/*
 * Looks up the named sound setting at start and plays it if it has a clip.
 */
#include "game/services/SceneMusic.h"

#include "game/services/SoundAndHapticManager.h"

namespace Kesto {

void SceneMusic::OnStart() {
    const MasterData::SoundSetting* music = SoundAndHapticManager::Setting(setting);
    if (music && music->clip) SoundAndHapticManager::PlayMusic(*music);
}

}  // namespace Kesto
