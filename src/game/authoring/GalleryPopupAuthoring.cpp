/*
 * Builds the gallery popup: a titled panel with one grid of cells per tab. The item types and the
 * tab captions are parallel lists, and each grid from BuildTabbedGrids is then paired with its
 * type by index.
 */
#include "game/authoring/PopupAuthoring.h"
#include "game/core/Events.h"
#include "game/ui/popups/GalleryGridView.h"
#include "game/ui/popups/PopupForGallery.h"

namespace Kesto::PopupAuthoring {

UI::PopupForGallery* BuildGalleryPopup(Engine::SceneManager& s, Engine::SceneObject* holder) {
    Panel panel = BuildPanel(s, holder, kGallery, "Gallery", {960.f, 1500.f});
    auto* popup = panel.root->AddComponent<UI::PopupForGallery>();
    popup->closeButton = panel.closeButton;
    const std::vector<Item::Types> types{Item::Types::ART, Item::Types::GUN, Item::Types::SCISSORS, Item::Types::SHAVER};
    const auto grids =
        BuildTabbedGrids(s, panel.body, Events::POPUP_GALLERY_TABS, types, {"Rugs", "Guns", "Scissors", "Shavers"});
    for (size_t i = 0; i < grids.size(); ++i) {
        auto* grid = grids[i].object->AddComponent<UI::GalleryGridView>();
        // Index i must mean the same tab in both lists: grids[1] gets GUN under the caption
        // "Guns". More grids than types would read past the end of types.
        grid->type = types[i];
        grid->columns = GridLook::kColumns;
        grid->extraRowsToShow = 0;
        grid->slotAssetName = GalleryCellEntry(types[i]);
        grid->scrollRect = grids[i].scroll;
        grid->gridLayoutGroup = grids[i].layout;
        popup->gridViews.push_back(grid);
    }
    return popup;
}

}  // namespace Kesto::PopupAuthoring
