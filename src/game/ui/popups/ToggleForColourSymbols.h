#pragma once
#include "game/ui/popups/ToggleBase.h"

namespace Kesto::UI {

// The colour-symbols switch: flips the stored setting, and every symbol shown follows at once.
class ToggleForColourSymbols : public ToggleBase {
protected:
    void ToggleStatus() override;
    bool GetCurrentStatus() override;
};

}  // namespace Kesto::UI
