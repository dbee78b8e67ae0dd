/*
 * Has the base grid fill its GalleryCell slots from entries_.
 */
#include "game/ui/popups/GalleryGridView.h"

#include "game/ui/popups/GalleryCell.h"

namespace Kesto::UI {

void GalleryGridView::UpdateSlots() { UpdateSlotsOf<GalleryCell>(entries_); }

}  // namespace Kesto::UI
