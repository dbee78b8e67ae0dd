#pragma once
#include "game/ui/popups/ToggleBase.h"

namespace Kesto::UI {

// The vibration switch: flips the stored vibration setting.
class ToggleForVibration : public ToggleBase {
protected:
    void ToggleStatus() override;
    bool GetCurrentStatus() override;
};

}  // namespace Kesto::UI
