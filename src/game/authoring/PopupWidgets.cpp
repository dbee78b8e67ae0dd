/*
 * Builds the pieces the popups share: panel text, the framed panel with title and close button,
 * and the row of tabs with one scrolling grid per item type. BuildPanel hands back the body, which
 * is the parent BuildTabbedGrids expects for its tabs and grids. Tabs and grids are made from the
 * same type list in the same order, so a tab's index also finds its grid in the returned vector.
 * Nothing here reacts to taps or picks the visible grid; the buttons, focus marks and badges are
 * only created and linked.
 */
#include "engine/ui/GridLayout.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/Pictures.h"
#include "game/authoring/PopupAuthoring.h"
#include "game/authoring/SceneWidgets.h"
#include "game/ui/popups/TabButton.h"

namespace Kesto::PopupAuthoring {

using Engine::SceneObject;
using Pictures::Rgb;

Engine::TextLabel* PanelText(Engine::SceneManager& s, SceneObject* parent, const std::string& name, const std::string& text,
                             glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 color) {
    Engine::TextLabel* label = Widgets::Label(s, parent, name, text, {0.5f, 0.5f}, position, size, fontSize, color);
    // Overrides the outline with a transparent one of zero width; the title in BuildPanel calls
    // Widgets::Label directly and skips this step.
    label->SetOutline(glm::vec4(0.f), 0.f);
    return label;
}

Panel BuildPanel(Engine::SceneManager& s, SceneObject* holder, const std::string& name, const std::string& title,
                 glm::vec2 size) {
    SceneObject* root = s.CreateObject(name, holder);
    root->AddComponent<Engine::LayoutRect>()->Stretch();

    SceneObject* body = Widgets::UiObject(s, root, "Panel", {0.5f, 0.5f}, {0.f, -30.f}, size);
    auto* back = body->AddComponent<Engine::UiImage>();
    // Drawn at a quarter of the panel's size, so the 14-texel corner shows as about 56 units
    // whatever size is asked for.
    back->SetTexture(Pictures::RoundedRect(static_cast<int>(size.x / 4), static_cast<int>(size.y / 4), 14.f,
                                           {255, 255, 255, 255}));
    back->SetColor(Rgb(255, 248, 236));   // catches taps, so they never reach the guard behind

    SceneObject* band = Widgets::UiObject(s, body, "TitleBand", {0.5f, 1.f}, {0.f, -80.f}, {size.x - 60.f, 120.f});
    auto* bandImage = band->AddComponent<Engine::UiImage>();
    bandImage->SetTexture(Pictures::RoundedRect(static_cast<int>((size.x - 60.f) / 4), 30, 12.f, {255, 255, 255, 255}));
    bandImage->SetColor(Rgb(255, 140, 90));
    // The band lets taps through to the panel image behind it, which still catches them.
    bandImage->SetRaycastTarget(false);
    Widgets::Label(s, band, "Title", title, {0.5f, 0.5f}, {0.f, 0.f}, {size.x - 200.f, 110.f}, 64.f, Rgb(255, 255, 255));

    SceneObject* close = Widgets::UiObject(s, body, "CloseButton", {1.f, 1.f}, {-20.f, -20.f}, {130.f, 130.f});
    auto* closeImage = close->AddComponent<Engine::UiImage>();
    closeImage->SetTexture(Pictures::Disc(130, {255, 255, 255, 255}));
    closeImage->SetColor(Rgb(226, 76, 76));
    auto* closeButton = close->AddComponent<Engine::UiButton>();
    SceneObject* cross = Widgets::UiObject(s, close, "Cross", {0.5f, 0.5f}, {0.f, 0.f}, {130.f, 130.f});
    auto* crossImage = cross->AddComponent<Engine::UiImage>();
    crossImage->SetTexture(Pictures::Cross(130, 14.f, {255, 255, 255, 255}));
    // The cross covers the whole disc, so it must not take the tap meant for the button under it.
    crossImage->SetRaycastTarget(false);
    return {root, body, closeButton};
}

std::vector<GridParts> BuildTabbedGrids(Engine::SceneManager& s, SceneObject* body, const std::string& eventName,
                                        const std::vector<Item::Types>& types, const std::vector<std::string>& captions) {
    // Three cells of 270 and two gaps of 45 make 900, and the tab row is given the same width so
    // that it lines up with the grid.
    const float width = GridLook::kColumns * GridLook::kCellWidth + (GridLook::kColumns - 1) * GridLook::kSpacingX;
    // The tabs share what is left after gaps of 16: four types give (900 - 48) / 4 = 213 each.
    const float tabWidth = (width - (types.size() - 1) * 16.f) / static_cast<float>(types.size());
    SceneObject* tabs = Widgets::UiObject(s, body, "Tabs", {0.5f, 1.f}, {0.f, -220.f}, {width, 110.f});
    for (size_t i = 0; i < types.size(); ++i) {
        const std::string typeName = fmt::format("{0}", types[i]);
        // Centre of tab i measured from the row's middle. With four tabs the first lies at -450 +
        // 106.5 = -343.5 and the last at 343.5, so the row is symmetric.
        const float x = -width * 0.5f + tabWidth * 0.5f + static_cast<float>(i) * (tabWidth + 16.f);
        SceneObject* tab = Widgets::UiObject(s, tabs, "Tab_" + typeName, {0.5f, 0.5f}, {x, 0.f}, {tabWidth, 100.f});
        auto* image = tab->AddComponent<Engine::UiImage>();
        image->SetTexture(Pictures::RoundedRect(static_cast<int>(tabWidth / 2), 50, 18.f, {255, 255, 255, 255}));
        image->SetColor(Rgb(238, 214, 186));
        auto* button = tab->AddComponent<Engine::UiButton>();
        // The same size and shape as the tab, so while active it replaces the tab's base colour.
        // It ignores taps, which belong to the tab's own button.
        SceneObject* focus = Widgets::UiObject(s, tab, "Focus", {0.5f, 0.5f}, {0.f, 0.f}, {tabWidth, 100.f});
        auto* focusImage = focus->AddComponent<Engine::UiImage>();
        focusImage->SetTexture(Pictures::RoundedRect(static_cast<int>(tabWidth / 2), 50, 18.f, {255, 255, 255, 255}));
        focusImage->SetColor(Rgb(255, 170, 70));
        focusImage->SetRaycastTarget(false);
        focus->SetActive(false);
        // A caption list shorter than the type list is allowed: the remaining tabs show their
        // type's name.
        PanelText(s, tab, "Text", i < captions.size() ? captions[i] : typeName, {0.f, 0.f}, {tabWidth, 100.f}, 40.f,
              Rgb(110, 64, 48));
        SceneObject* badge = Widgets::UiObject(s, tab, "Badge", {1.f, 1.f}, {-10.f, -10.f}, {44.f, 44.f});
        auto* badgeImage = badge->AddComponent<Engine::UiImage>();
        badgeImage->SetTexture(Pictures::Disc(44, {255, 255, 255, 255}));
        badgeImage->SetColor(Rgb(230, 50, 60));
        badgeImage->SetRaycastTarget(false);
        badge->SetActive(false);

        auto* tabButton = tab->AddComponent<UI::TabButton>();
        tabButton->button = button;
        tabButton->focus = focus;
        // Must match the position in the returned vector, which the second loop fills in the same
        // order of types.
        tabButton->index = static_cast<int>(i);
        tabButton->eventName = eventName;
        tabButton->badge = badge;
        tabButton->type = types[i];
        Widgets::TouchArea(s, tab, {tabWidth, 100.f});
    }

    std::vector<GridParts> grids;
    // All grids take the same place in the body and none is hidden here, so the caller has to see
    // to it that one shows at a time.
    for (Item::Types type : types) {
        const std::string typeName = fmt::format("{0}", type);
        SceneObject* viewport = Widgets::UiObject(s, body, "Grid_" + typeName, {0.5f, 0.5f}, {0.f, 0.f}, {width + 20.f, 100.f});
        auto* rect = viewport->GetComponent<Engine::LayoutRect>();
        rect->SetAnchors({0.5f, 0.f}, {0.5f, 1.f});
        // Anchored to the body's bottom and top, the height is the body's less 340, replacing the
        // 100 passed above. With a centred pivot, the shift of -130 leaves 300 free at the top for
        // title and tabs and 40 at the bottom.
        rect->SetSizeDelta({width + 20.f, -340.f});
        rect->SetAnchoredPosition({0.f, -130.f});
        auto* clip = viewport->AddComponent<Engine::UiImage>();   // catches drags between the slots
        // Alpha 0 keeps the image unseen, yet it has to stay a raycast target to do its job.
        clip->SetColor(Rgb(255, 255, 255, 0));
        auto* scroll = viewport->AddComponent<Engine::ScrollView>();

        SceneObject* content = s.CreateObject("Content", viewport);
        auto* contentRect = content->AddComponent<Engine::LayoutRect>();
        contentRect->SetAnchors({0.f, 1.f}, {1.f, 1.f});
        // Pivot and anchors at the top edge keep the first row in place while the content grows
        // downwards.
        contentRect->SetPivot({0.5f, 1.f});
        contentRect->SetSizeDelta({0.f, 0.f});
        auto* layout = content->AddComponent<Engine::GridLayout>();
        layout->SetColumns(GridLook::kColumns);
        layout->SetCellSize({GridLook::kCellWidth, GridLook::kCellHeight});
        layout->SetSpacing({GridLook::kSpacingX, GridLook::kSpacingY});
        // The 10 on the left and on the right use up the 20 units the viewport is wider than the
        // columns, so three columns fit exactly.
        layout->SetPadding({10.f, 10.f, 10.f, 0.f});
        scroll->SetContent(contentRect);
        grids.push_back({viewport, scroll, layout});
    }
    return grids;
}

}  // namespace Kesto::PopupAuthoring
