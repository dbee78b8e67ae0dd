#include "game/ui/popups/ShopGridView.h"

#include "game/ui/popups/ShopSlot.h"

namespace Kesto::UI {

void ShopGridView::UpdateSlots() { UpdateSlotsOf<ShopSlot>(); }

}  // namespace Kesto::UI
