/*
 * Assembles the shop window: a panel with a tab per decoration type and a grid view in each tab,
 * set up here and handed to the popup in tab order. The type list, the tab titles and the returned
 * grids are matched by index, so their orders must agree.
 */
#include "game/authoring/PopupAuthoring.h"
#include "game/core/Events.h"
#include "game/ui/popups/PopupForShop.h"
#include "game/ui/popups/ShopGridView.h"

namespace Kesto::PopupAuthoring {

UI::PopupForShop* BuildShopPopup(Engine::SceneManager& s, Engine::SceneObject* holder) {
    Panel panel = BuildPanel(s, holder, kShop, "Shop", {960.f, 1500.f});
    auto* popup = panel.root->AddComponent<UI::PopupForShop>();
    popup->closeButton = panel.closeButton;
    // Tables are on sale; the other decorations show as coming soon.
    const std::vector<Item::Types> types{Item::Types::TABLE, Item::Types::INTERIOR, Item::Types::EXTERIOR};
    const auto grids = BuildTabbedGrids(s, panel.body, Events::POPUP_SHOP_TABS, types, {"Tables", "Interior", "Exterior"});
    for (size_t i = 0; i < grids.size(); ++i) {
        auto* grid = grids[i].object->AddComponent<UI::ShopGridView>();
        grid->type = types[i];
        grid->columns = GridLook::kColumns;
        // Tables get no extra rows, while the interior and exterior grids ask for one.
        grid->extraRowsToShow = types[i] == Item::Types::TABLE ? 0 : 1;
        grid->slotAssetName = ShopSlotEntry(types[i]);
        grid->scrollRect = grids[i].scroll;
        grid->gridLayoutGroup = grids[i].layout;
        popup->gridViews.push_back(grid);
    }
    return popup;
}

}  // namespace Kesto::PopupAuthoring
