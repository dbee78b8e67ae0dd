#pragma once
#include <vector>

#include "game/ui/popups/GridViewBase.h"

namespace Kesto::UI {

// The shop's grid of one item type: the reward list's items of that type, in list order.
class ShopGridView : public GridViewBase {
public:
    Item::Types type = Item::Types::TABLE;

    Item::Types Type() const { return type; }
    const std::vector<RewardItem>& Entries() const { return entries_; }
    void Entries(std::vector<RewardItem> entries) { entries_ = std::move(entries); }
    void UpdateSlots() override;

private:
    std::vector<RewardItem> entries_;
};

}  // namespace Kesto::UI
