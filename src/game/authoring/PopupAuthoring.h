#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/SceneManager.h"
#include "game/core/Items.h"

namespace Engine {
class GridLayout;
class ObjectPool;
class ScrollView;
class TextLabel;
class UiButton;
}  // namespace Engine

namespace Kesto {
namespace UI {
class PopupsHolder;
class PopupForDailyBonus;
class PopupForGallery;
class PopupForSettings;
class PopupForShop;
}  // namespace UI

// The hub's popups, each authored in a file of its own. Each popup is a full-screen child
// of the popup stack's object, named as the hub button that opens it; its panel and close
// button sit in the middle, and a tap beside the panel reaches the stack's touch guard.
namespace PopupAuthoring {

// The popup stack under the hub's canvas: the touch guard (dimming the hub) and the four
// popups. The hub calls PopupsHolder::Initialize.
UI::PopupsHolder* BuildPopups(Engine::SceneManager& scenes, Engine::SceneObject* canvas);
UI::PopupForShop* BuildShopPopup(Engine::SceneManager& scenes, Engine::SceneObject* holder);
UI::PopupForGallery* BuildGalleryPopup(Engine::SceneManager& scenes, Engine::SceneObject* holder);
UI::PopupForDailyBonus* BuildDailyBonusPopup(Engine::SceneManager& scenes, Engine::SceneObject* holder);
UI::PopupForSettings* BuildSettingsPopup(Engine::SceneManager& scenes, Engine::SceneObject* holder);

// The slot templates the shop's and gallery's grids take from the hub's general pool:
// ShopSlotEntry(type) and GalleryCellEntry(type) name them.
void AddSlotEntries(Engine::ObjectPool& pool);
std::string ShopSlotEntry(Item::Types type);
std::string GalleryCellEntry(Item::Types type);

// Object names of the popups, equal to the hub buttons that open them.
inline constexpr const char* kShop = "Shop";
inline constexpr const char* kGallery = "Gallery";
inline constexpr const char* kDailyBonus = "DailyBonus";
inline constexpr const char* kSettings = "Settings";

// Shared pieces of the popups (PopupWidgets.cpp).
// Dark text printed on a panel or card: no outline, which only helps text over pictures.
Engine::TextLabel* PanelText(Engine::SceneManager& scenes, Engine::SceneObject* parent, const std::string& name,
                             const std::string& text, glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 color);
struct Panel {
    Engine::SceneObject* root;     // full screen, no graphic: taps beside the panel pass through
    Engine::SceneObject* body;     // the panel itself; the popup's contents go here
    Engine::UiButton* closeButton;
};
// A popup's full-screen root with its panel of the given size, a title band and a close button.
Panel BuildPanel(Engine::SceneManager& scenes, Engine::SceneObject* holder, const std::string& name,
                 const std::string& title, glm::vec2 size);
// A row of tabs over a stack of scrolling grids, one per item type (shop and gallery).
struct GridParts {
    Engine::SceneObject* object;      // the viewport; the caller adds its grid view here
    Engine::ScrollView* scroll;
    Engine::GridLayout* layout;       // on the scrolled content
};
std::vector<GridParts> BuildTabbedGrids(Engine::SceneManager& scenes, Engine::SceneObject* body,
                                        const std::string& eventName, const std::vector<Item::Types>& types,
                                        const std::vector<std::string>& captions);

// The grid geometry shared by the grids and their slot templates.
struct GridLook {
    static constexpr int kColumns = 3;
    static constexpr float kCellWidth = 270.f;
    static constexpr float kCellHeight = 330.f;
    static constexpr float kSpacingX = 45.f;
    static constexpr float kSpacingY = 40.f;
};

}  // namespace PopupAuthoring
}  // namespace Kesto
