#pragma once
#include <vector>

#include "engine/async/Task.h"
#include "game/ui/popups/PopupBase.h"

namespace Kesto::UI {

class DailyBonusSlot;

// The seven-day login bonus. Opening it on a day that counts as a new login is the claim:
// that day's gold or item is granted, its slot animates to cleared and the next day is
// marked. After the seventh day nothing more is granted.
class PopupForDailyBonus : public PopupBase {
public:
    std::vector<DailyBonusSlot*> daySlots;   // slot i is day i + 1

    void WillOpen() override;

private:
    Engine::Task<> clearing_;   // the claimed day's clearing animation
};

}  // namespace Kesto::UI
