#include "game/ui/popups/GalleryGridView.h"

#include "game/ui/popups/GalleryCell.h"

namespace Kesto::UI {

void GalleryGridView::UpdateSlots() { UpdateSlotsOf<GalleryCell>(); }

}  // namespace Kesto::UI
