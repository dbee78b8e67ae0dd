#pragma once
#include "game/ui/popups/ToggleBase.h"

namespace Kesto::UI {

// The sound switch: flips the stored sound setting and mutes or unmutes the master track.
class ToggleForSound : public ToggleBase {
protected:
    void ToggleStatus() override;
    bool GetCurrentStatus() override;
};

}  // namespace Kesto::UI
