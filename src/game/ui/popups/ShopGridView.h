#pragma once
#include "game/ui/popups/GridViewBase.h"

namespace Kesto::UI {

// The shop's grid of one item type: the reward list's items of that type, in list order.
class ShopGridView : public GridViewBase {
public:
    void UpdateSlots() override;
};

}  // namespace Kesto::UI
