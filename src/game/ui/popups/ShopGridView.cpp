/*
 * Fills the grid's ShopSlot components from the entries it holds.
 */
#include "game/ui/popups/ShopGridView.h"

#include "game/ui/popups/ShopSlot.h"

namespace Kesto::UI {

void ShopGridView::UpdateSlots() { UpdateSlotsOf<ShopSlot>(entries_); }

}  // namespace Kesto::UI
