#include "game/ui/popups/ToggleForVibration.h"

#include "game/core/SaveAndLoad.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto::UI {

bool ToggleForVibration::GetCurrentStatus() { return SaveAndLoad::ShouldVibrate(); }

void ToggleForVibration::ToggleStatus() {
    On(!isOn);
    // Its haptic follows the setting still stored: switching on does not vibrate.
    SoundAndHapticManager::OnButtonTapped();
    SaveAndLoad::ToggleVibration();
}

}  // namespace Kesto::UI
