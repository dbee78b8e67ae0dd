/*
 * Builds the daily bonus popup: a panel with seven day cards, each a DailyBonusSlot with a
 * picture, a description and two marks that start hidden. BuildDay creates one card and stores in
 * the slot the widgets that change later; BuildDailyBonusPopup places the cards and collects the
 * slots in day order. Within a card the layers are created from back to front: card, next-day rim,
 * claimed veil.
 */
#include <fmt/format.h>

#include "engine/tween/TweenComponents.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/Pictures.h"
#include "game/authoring/PopupAuthoring.h"
#include "game/authoring/SceneWidgets.h"
#include "game/ui/popups/DailyBonusSlot.h"
#include "game/ui/popups/PopupForDailyBonus.h"

namespace Kesto::PopupAuthoring {

using Engine::SceneObject;
using Pictures::Rgb;

namespace {

Engine::UiImage* Image(SceneObject* o, Engine::TexturePtr texture, glm::vec4 color) {
    auto* image = o->AddComponent<Engine::UiImage>();
    image->SetTexture(std::move(texture));
    image->SetColor(color);
    // Pictures take no touches, so the layers stacked over a card cannot block what lies beneath
    // them.
    image->SetRaycastTarget(false);
    return image;
}

UI::DailyBonusSlot* BuildDay(Engine::SceneManager& s, SceneObject* body, int day, glm::vec2 position, glm::vec2 size) {
    SceneObject* root = Widgets::UiObject(s, body, fmt::format("Day{0}", day), {0.5f, 0.5f}, position, size);
    auto* slot = root->AddComponent<UI::DailyBonusSlot>();
    // Textures are drawn at a quarter of the card's size, with fractions dropped: 270 x 350
    // becomes 67 x 87.
    const glm::ivec2 texels(static_cast<int>(size.x / 4), static_cast<int>(size.y / 4));

    SceneObject* card = Widgets::UiObject(s, root, "Card", {0.5f, 0.5f}, {0.f, 0.f}, size);
    Image(card, Pictures::RoundedRect(texels.x, texels.y, 9.f, {255, 255, 255, 255}), Rgb(255, 236, 214));
    PanelText(s, card, "DayLabel", fmt::format("Day {0}", day), {0.f, size.y * 0.5f - 42.f}, {size.x, 60.f}, 42.f,
          Rgb(150, 96, 80));
    SceneObject* picture = Widgets::UiObject(s, card, "Thumbnail", {0.5f, 0.5f}, {0.f, 0.f}, {160.f, 160.f});
    // The picture has no texture yet and the description below is empty; the slot holds both so
    // they can be filled in later.
    slot->itemThumbnail = Image(picture, nullptr, Rgb(255, 255, 255));
    slot->descriptionLabel = PanelText(s, card, "Description", "", {0.f, -size.y * 0.5f + 42.f}, {size.x, 60.f}, 44.f,
                                   Rgb(110, 64, 48));

    // The day the next login claims: a rim round the card with a tag on its top edge.
    SceneObject* next = Widgets::UiObject(s, root, "NextBonus", {0.5f, 0.5f}, {0.f, 0.f}, size + glm::vec2(16.f));
    // The rim object is 16 units larger than the card, which is 4 texels at quarter scale. That
    // leaves 2 texels on each side, so the corner radius grows from 9 to 11 to stay parallel to
    // the card's.
    Image(next, Pictures::RoundedOutline(texels.x + 4, texels.y + 4, 11.f, 2.5f, {255, 255, 255, 255}), Rgb(255, 160, 30));
    SceneObject* tag = Widgets::UiObject(s, next, "Tag", {0.5f, 1.f}, {0.f, -4.f}, {150.f, 48.f});
    Image(tag, Pictures::RoundedRect(75, 24, 11.f, {255, 255, 255, 255}), Rgb(255, 160, 30));
    Widgets::Label(s, tag, "Text", "NEXT", {0.5f, 0.5f}, {0.f, 0.f}, {150.f, 48.f}, 32.f, Rgb(255, 255, 255));
    next->SetActive(false);
    slot->isNextBonusMark = next;

    // A claimed day: a veil over the card and a check that pops in when it is claimed now.
    SceneObject* cleared = Widgets::UiObject(s, root, "Cleared", {0.5f, 0.5f}, {0.f, 0.f}, size);
    Image(cleared, Pictures::RoundedRect(texels.x, texels.y, 9.f, {255, 255, 255, 255}), Rgb(60, 140, 90, 120));
    SceneObject* check = Widgets::UiObject(s, cleared, "Check", {0.5f, 0.5f}, {0.f, 0.f}, {150.f, 150.f});
    Image(check, Pictures::CheckDisc(150, {72, 176, 110, 255}, {255, 255, 255, 255}), Rgb(255, 255, 255));
    auto* pop = check->AddComponent<Engine::TweenAnimation>();
    pop->kind = Engine::TweenAnimationKind::Scale;
    pop->from = glm::vec3(0.f);
    pop->to = glm::vec3(1.f);
    pop->duration = 0.4f;
    // OutBack overshoots full size briefly before settling, which gives the check its pop.
    pop->ease = Engine::Ease::OutBack;
    cleared->SetActive(false);
    slot->clearedMark = cleared;
    return slot;
}

}  // namespace

UI::PopupForDailyBonus* BuildDailyBonusPopup(Engine::SceneManager& s, SceneObject* holder) {
    Panel panel = BuildPanel(s, holder, kDailyBonus, "Daily Bonus", {960.f, 1500.f});
    auto* popup = panel.root->AddComponent<UI::PopupForDailyBonus>();
    popup->closeButton = panel.closeButton;
    // Days 1-3 and 4-6 in two rows, the seventh across the whole third row.
    const glm::vec2 cell{270.f, 350.f};
    for (int day = 1; day <= 7; ++day) {
        const int row = (day - 1) / 3, column = (day - 1) % 3;
        // Day 5 is row 1, column 1, so it sits at (0, -10). Day 7 would fall in row 2 at y 380 -
        // 780 = -400, the height written out here, but is centred instead of starting at the left
        // column.
        const glm::vec2 position = day == 7 ? glm::vec2(0.f, -400.f) : glm::vec2((column - 1) * 305.f, 380.f - row * 390.f);
        // 880 is the span of a full row: two column steps of 305 plus one card of 270. Change it
        // together with the cell or the step.
        const glm::vec2 size = day == 7 ? glm::vec2(880.f, cell.y) : cell;
        // Added in day order, so the slot for a day is at index day - 1.
        popup->daySlots.push_back(BuildDay(s, panel.body, day, position, size));
    }
    PanelText(s, panel.body, "Hint", "Come back tomorrow for more!", {0.f, -650.f}, {900.f, 70.f}, 40.f, Rgb(150, 96, 80));
    return popup;
}

}  // namespace Kesto::PopupAuthoring
