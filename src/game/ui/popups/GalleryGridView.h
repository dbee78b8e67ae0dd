#pragma once
#include "game/ui/popups/GridViewBase.h"

namespace Kesto::UI {

// The gallery's grid of one item type: the level pictures and reward items of that type,
// stably sorted by condition type.
class GalleryGridView : public GridViewBase {
public:
    void UpdateSlots() override;
};

}  // namespace Kesto::UI
