/*
 * Puts builders for the shop slots and the gallery cells into an object pool, one entry per item
 * type. AddSlotEntries draws the shared pictures once and gives every entry a function that holds
 * them together with its type. When such a function runs, BuildSlotFrame makes the common frame,
 * the slot component goes on its root, and Lock, Pill and Ribbon hang their pieces on the card.
 * Pointers to those pieces are stored in the component's fields, and thumbnails, prices and
 * conditions are left blank here.
 */
#include <fmt/format.h>

#include "engine/pool/ObjectPool.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/Pictures.h"
#include "game/authoring/PopupAuthoring.h"
#include "game/authoring/SceneWidgets.h"
#include "game/ui/popups/GalleryCell.h"
#include "game/ui/popups/ShopSlot.h"

namespace Kesto::PopupAuthoring {

using Engine::SceneObject;
using Pictures::Rgb;

namespace {

constexpr glm::vec2 kCell{GridLook::kCellWidth, GridLook::kCellHeight};

// Taps are off unless asked for, so decoration such as the thumbnail, lock or pill does not take
// them from the card, whose image carries the button.
Engine::UiImage* Image(SceneObject* o, Engine::TexturePtr texture, glm::vec4 color, bool catches = false) {
    auto* image = o->AddComponent<Engine::UiImage>();
    image->SetTexture(std::move(texture));
    image->SetColor(color);
    image->SetRaycastTarget(catches);
    return image;
}

// The pictures every slot shows, drawn once for all the slot templates (a slot is made
// for every grid cell at the hub's start).
struct SlotPictures {
    // Drawn white, so that the colour given at each use decides the look: the same card serves
    // white behind the thumbnail and beige for the placeholder.
    Engine::TexturePtr card = Pictures::RoundedRect(135, 165, 14.f, {255, 255, 255, 255});
    Engine::TexturePtr lockBack = Pictures::RoundedRect(105, 105, 16.f, {255, 255, 255, 255});
    Engine::TexturePtr padlock = Pictures::Padlock(120, {255, 255, 255, 255});
    // Half the size the pill is shown at (240 by 72); the radius of 17 is just under half the
    // height of 36, which gives nearly round ends.
    Engine::TexturePtr pill = Pictures::RoundedRect(120, 36, 17.f, {255, 255, 255, 255});
    Engine::TexturePtr coin = Pictures::Coin(52);
};
using Looks = std::shared_ptr<const SlotPictures>;

// What every slot has: the card (the tap target) with the picture, and the placeholder.
struct SlotParts {
    SceneObject* root;
    SceneObject* card;
    Engine::UiImage* thumbnail;
    Engine::UiButton* button;
    SceneObject* comingSoon;
};

// Card and placeholder are siblings of the same size under the root. The placeholder is made
// second, so it lies over the card, and it catches taps, so the button beneath gets none while it
// is shown.
SlotParts BuildSlotFrame(Engine::SceneManager& s, SceneObject* parent, const std::string& name, const SlotPictures& look) {
    SceneObject* root = s.CreateObject(name, parent);
    root->AddComponent<Engine::LayoutRect>()->Place({0.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, kCell);

    SceneObject* card = Widgets::UiObject(s, root, "Button", {0.5f, 0.5f}, {0.f, 0.f}, kCell);
    Image(card, look.card, Rgb(255, 255, 255), true);
    auto* button = card->AddComponent<Engine::UiButton>();
    // Centred 120 below the card's top edge and 210 tall, so it spans 15 to 225 below that edge.
    // Lock repeats these numbers to cover it exactly; change both together.
    SceneObject* picture = Widgets::UiObject(s, card, "Thumbnail", {0.5f, 1.f}, {0.f, -120.f}, {210.f, 210.f});
    // There is no texture yet: the pointer goes out in SlotParts and ends up in the slot
    // component's thumbnail field.
    auto* thumbnail = Image(picture, nullptr, Rgb(255, 255, 255));

    SceneObject* soon = Widgets::UiObject(s, root, "ComingSoon", {0.5f, 0.5f}, {0.f, 0.f}, kCell);
    Image(soon, look.card, Rgb(226, 210, 190), true);
    PanelText(s, soon, "Text", "Soon", {0.f, 0.f}, kCell, 44.f, Rgb(160, 130, 110));
    soon->SetActive(false);
    return {root, card, thumbnail, button, soon};
}

// A padlock over the picture, for what is not had yet.
SceneObject* Lock(Engine::SceneManager& s, SceneObject* card, const SlotPictures& look) {
    // Must be called after BuildSlotFrame has made the thumbnail, since later children lie on top.
    // The lock is left active, unlike the ribbon and the placeholder.
    SceneObject* lock = Widgets::UiObject(s, card, "Lock", {0.5f, 1.f}, {0.f, -120.f}, {210.f, 210.f});
    Image(lock, look.lockBack, Rgb(60, 50, 60, 150));
    SceneObject* padlock = Widgets::UiObject(s, lock, "Padlock", {0.5f, 0.5f}, {0.f, 0.f}, {120.f, 120.f});
    Image(padlock, look.padlock, Rgb(255, 255, 255));
    return lock;
}

// A pill across the bottom of the card, with its text.
Engine::TextLabel* Pill(Engine::SceneManager& s, SceneObject* card, const std::string& name, const SlotPictures& look,
                        glm::vec4 back, glm::vec4 text) {
    // Centred 52 above the card's bottom edge and 72 tall, so it spans 16 to 88 above it.
    SceneObject* pill = Widgets::UiObject(s, card, name, {0.5f, 0.f}, {0.f, 52.f}, {240.f, 72.f});
    Image(pill, look.pill, back);
    // The label sits on the pill object itself, not on a child. That is why label->Object() is the
    // whole pill, which Ribbon hides and BuildShopSlot hangs the coin on.
    auto* label = pill->AddComponent<Engine::TextLabel>();
    label->SetFontSize(40.f);
    label->SetBold(true);
    label->SetColor(text);
    return label;
}

// A pill in the very place of the price or condition pill. Built after it, it covers that text
// once switched on; until then it is inactive.
SceneObject* Ribbon(Engine::SceneManager& s, SceneObject* card, const SlotPictures& look) {
    Engine::TextLabel* label = Pill(s, card, "InUse", look, Rgb(72, 176, 110), Rgb(255, 255, 255));
    label->SetText("IN USE");
    label->SetFontSize(36.f);
    label->Object().SetActive(false);
    return &label->Object();
}

SceneObject* BuildShopSlot(Engine::SceneManager& s, SceneObject* parent, Item::Types type, const SlotPictures& look) {
    // The object gets the same name as its pool entry.
    SlotParts parts = BuildSlotFrame(s, parent, ShopSlotEntry(type), look);
    auto* slot = parts.root->AddComponent<UI::ShopSlot>();
    slot->thumbnail = parts.thumbnail;
    slot->button = parts.button;
    slot->comingSoonOverlay = parts.comingSoon;
    slot->type = type;
    slot->lockIcon = Lock(s, parts.card, look);
    // The price beside a coin, or how the item is earned.
    slot->priceLabel = Pill(s, parts.card, "Price", look, Rgb(70, 52, 62), Rgb(255, 255, 255));
    // A child of the price pill, so it hides along with it. Anchored to the pill's left edge with
    // its centre 36 in, it takes up 10 to 62 of the 240 units of width.
    slot->coinIcon = Widgets::UiObject(s, &slot->priceLabel->Object(), "Coin", {0.f, 0.5f}, {36.f, 0.f}, {52.f, 52.f});
    Image(slot->coinIcon, look.coin, Rgb(255, 255, 255));
    slot->inUseRibbon = Ribbon(s, parts.card, look);
    return parts.root;
}

// Runs the same steps as BuildShopSlot, but the pill holds a condition and has no coin.
SceneObject* BuildGalleryCell(Engine::SceneManager& s, SceneObject* parent, Item::Types type, const SlotPictures& look) {
    SlotParts parts = BuildSlotFrame(s, parent, GalleryCellEntry(type), look);
    auto* cell = parts.root->AddComponent<UI::GalleryCell>();
    cell->thumbnail = parts.thumbnail;
    cell->button = parts.button;
    cell->comingSoonOverlay = parts.comingSoon;
    cell->type = type;
    cell->lockIcon = Lock(s, parts.card, look);
    cell->conditionLabel = Pill(s, parts.card, "Condition", look, Rgb(70, 52, 62), Rgb(255, 255, 255));
    // Rug pictures are never equipped: no ribbon on their cells.
    if (type != Item::Types::ART) cell->inUseRibbon = Ribbon(s, parts.card, look);
    return parts.root;
}

}  // namespace

// The only place the key is put together, for the pool entry and the object name alike. Code that
// wants a slot should call this rather than spell the name, as the text depends on how the type is
// formatted.
std::string ShopSlotEntry(Item::Types type) { return fmt::format("ShopSlot_{0}", type); }
std::string GalleryCellEntry(Item::Types type) { return fmt::format("GalleryCell_{0}", type); }

void AddSlotEntries(Engine::ObjectPool& pool) {
    // Each lambda below copies this shared pointer, so the pictures outlive this function for as
    // long as one of the builders exists. Capturing it by reference would leave them with a dead
    // local.
    const Looks look = std::make_shared<const SlotPictures>();
    for (Item::Types type : {Item::Types::TABLE, Item::Types::INTERIOR, Item::Types::EXTERIOR})
        pool.AddEntry(ShopSlotEntry(type), [type, look](Engine::SceneManager& s, SceneObject* parent) {
            return BuildShopSlot(s, parent, type, *look);
        });
    for (Item::Types type : {Item::Types::ART, Item::Types::GUN, Item::Types::SCISSORS, Item::Types::SHAVER})
        pool.AddEntry(GalleryCellEntry(type), [type, look](Engine::SceneManager& s, SceneObject* parent) {
            return BuildGalleryCell(s, parent, type, *look);
        });
}

}  // namespace Kesto::PopupAuthoring
