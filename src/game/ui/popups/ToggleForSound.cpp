#include "game/ui/popups/ToggleForSound.h"

#include "engine/audio/SoundManager.h"
#include "game/core/SaveAndLoad.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto::UI {

bool ToggleForSound::GetCurrentStatus() { return SaveAndLoad::HasSound(); }

void ToggleForSound::ToggleStatus() {
    On(!isOn);
    // The tap is asked for before the master track changes: switching off still clicks.
    SoundAndHapticManager::OnButtonTapped();
    const bool newState = SaveAndLoad::ToggleSound();
    auto& sound = Engine::SoundManager::Of(GetRuntime());
    if (newState)
        sound.Unmute(Engine::SoundTrack::Master, 1.f);
    else
        sound.Mute(Engine::SoundTrack::Master);
}

}  // namespace Kesto::UI
