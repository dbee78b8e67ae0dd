#pragma once
#include <vector>

#include "game/ui/popups/GridViewBase.h"

namespace Kesto::UI {

// The gallery's grid of one item type: the level pictures and reward items of that type,
// stably sorted by condition type.
class GalleryGridView : public GridViewBase {
public:
    Item::Types type = Item::Types::ART;

    Item::Types Type() const { return type; }
    const std::vector<RewardItem>& Entries() const { return entries_; }
    void Entries(std::vector<RewardItem> entries) { entries_ = std::move(entries); }
    void UpdateSlots() override;

private:
    std::vector<RewardItem> entries_;
};

}  // namespace Kesto::UI
