/*
 * A tap flips the shown state and the stored setting separately; they match because Initialize
 * started from the stored one.
 */
#include "game/ui/popups/ToggleForColourSymbols.h"

#include "game/core/SaveAndLoad.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto::UI {

bool ToggleForColourSymbols::GetCurrentStatus() { return SaveAndLoad::HasColourSymbols(); }

void ToggleForColourSymbols::ToggleStatus() {
    On(!isOn);
    SoundAndHapticManager::OnButtonTapped();
    SaveAndLoad::ToggleColourSymbols();
}

}  // namespace Kesto::UI
