#include <fmt/format.h>

#include "engine/pool/ObjectPool.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/authoring/Pictures.h"
#include "game/authoring/PopupAuthoring.h"
#include "game/ui/popups/GalleryCell.h"
#include "game/ui/popups/ShopSlot.h"

namespace Kesto::PopupAuthoring {

using Engine::SceneObject;
using Pictures::Rgb;

namespace {

constexpr glm::vec2 kCell{GridLook::kCellWidth, GridLook::kCellHeight};

Engine::UiImage* Image(SceneObject* o, Engine::TexturePtr texture, glm::vec4 color, bool catches = false) {
    auto* image = o->AddComponent<Engine::UiImage>();
    image->SetTexture(std::move(texture));
    image->SetColor(color);
    image->SetRaycastTarget(catches);
    return image;
}

// What every slot has: the card (the tap target) with the picture, and the placeholder.
struct SlotParts {
    SceneObject* root;
    SceneObject* card;
    Engine::UiImage* thumbnail;
    Engine::UiButton* button;
    SceneObject* comingSoon;
};

SlotParts BuildSlotFrame(Engine::SceneManager& s, SceneObject* parent, const std::string& name) {
    SceneObject* root = s.CreateObject(name, parent);
    root->AddComponent<Engine::LayoutRect>()->Place({0.f, 1.f}, {0.5f, 0.5f}, {0.f, 0.f}, kCell);

    SceneObject* card = UiChild(s, root, "Button", {0.5f, 0.5f}, {0.f, 0.f}, kCell);
    Image(card, Pictures::RoundedRect(135, 165, 14.f, {255, 255, 255, 255}), Rgb(255, 255, 255), true);
    auto* button = card->AddComponent<Engine::UiButton>();
    SceneObject* picture = UiChild(s, card, "Thumbnail", {0.5f, 1.f}, {0.f, -120.f}, {210.f, 210.f});
    auto* thumbnail = Image(picture, nullptr, Rgb(255, 255, 255));

    SceneObject* soon = UiChild(s, root, "ComingSoon", {0.5f, 0.5f}, {0.f, 0.f}, kCell);
    Image(soon, Pictures::RoundedRect(135, 165, 14.f, {255, 255, 255, 255}), Rgb(226, 210, 190), true);
    Label(s, soon, "Text", "Soon", {0.f, 0.f}, kCell, 44.f, Rgb(160, 130, 110));
    soon->SetActive(false);
    return {root, card, thumbnail, button, soon};
}

// A padlock over the picture, for what is not had yet.
SceneObject* Lock(Engine::SceneManager& s, SceneObject* card) {
    SceneObject* lock = UiChild(s, card, "Lock", {0.5f, 1.f}, {0.f, -120.f}, {210.f, 210.f});
    Image(lock, Pictures::RoundedRect(105, 105, 16.f, {255, 255, 255, 255}), Rgb(60, 50, 60, 150));
    SceneObject* padlock = UiChild(s, lock, "Padlock", {0.5f, 0.5f}, {0.f, 0.f}, {120.f, 120.f});
    Image(padlock, Pictures::Padlock(120, {255, 255, 255, 255}), Rgb(255, 255, 255));
    return lock;
}

// A pill across the bottom of the card, with its text.
Engine::TextLabel* Pill(Engine::SceneManager& s, SceneObject* card, const std::string& name, glm::vec4 back,
                        glm::vec4 text) {
    SceneObject* pill = UiChild(s, card, name, {0.5f, 0.f}, {0.f, 52.f}, {240.f, 72.f});
    Image(pill, Pictures::RoundedRect(120, 36, 17.f, {255, 255, 255, 255}), back);
    auto* label = pill->AddComponent<Engine::TextLabel>();
    label->SetFontSize(40.f);
    label->SetBold(true);
    label->SetColor(text);
    return label;
}

SceneObject* Ribbon(Engine::SceneManager& s, SceneObject* card) {
    Engine::TextLabel* label = Pill(s, card, "InUse", Rgb(72, 176, 110), Rgb(255, 255, 255));
    label->SetText("IN USE");
    label->SetFontSize(36.f);
    label->Object().SetActive(false);
    return &label->Object();
}

SceneObject* BuildShopSlot(Engine::SceneManager& s, SceneObject* parent, Item::Types type) {
    SlotParts parts = BuildSlotFrame(s, parent, ShopSlotEntry(type));
    auto* slot = parts.root->AddComponent<UI::ShopSlot>();
    slot->thumbnail = parts.thumbnail;
    slot->button = parts.button;
    slot->comingSoonOverlay = parts.comingSoon;
    slot->type = type;
    slot->lockIcon = Lock(s, parts.card);
    // The price beside a coin, or how the item is earned.
    slot->priceLabel = Pill(s, parts.card, "Price", Rgb(70, 52, 62), Rgb(255, 255, 255));
    slot->coinIcon = UiChild(s, &slot->priceLabel->Object(), "Coin", {0.f, 0.5f}, {36.f, 0.f}, {52.f, 52.f});
    Image(slot->coinIcon, Pictures::Coin(52), Rgb(255, 255, 255));
    slot->inUseRibbon = Ribbon(s, parts.card);
    return parts.root;
}

SceneObject* BuildGalleryCell(Engine::SceneManager& s, SceneObject* parent, Item::Types type) {
    SlotParts parts = BuildSlotFrame(s, parent, GalleryCellEntry(type));
    auto* cell = parts.root->AddComponent<UI::GalleryCell>();
    cell->thumbnail = parts.thumbnail;
    cell->button = parts.button;
    cell->comingSoonOverlay = parts.comingSoon;
    cell->type = type;
    cell->lockIcon = Lock(s, parts.card);
    cell->conditionLabel = Pill(s, parts.card, "Condition", Rgb(70, 52, 62), Rgb(255, 255, 255));
    // Rug pictures are never equipped: no ribbon on their cells.
    if (type != Item::Types::ART) cell->inUseRibbon = Ribbon(s, parts.card);
    return parts.root;
}

}  // namespace

std::string ShopSlotEntry(Item::Types type) { return fmt::format("ShopSlot_{0}", type); }
std::string GalleryCellEntry(Item::Types type) { return fmt::format("GalleryCell_{0}", type); }

void AddSlotEntries(Engine::ObjectPool& pool) {
    for (Item::Types type : {Item::Types::TABLE, Item::Types::INTERIOR, Item::Types::EXTERIOR})
        pool.AddEntry(ShopSlotEntry(type), [type](Engine::SceneManager& s, SceneObject* parent) {
            return BuildShopSlot(s, parent, type);
        });
    for (Item::Types type : {Item::Types::ART, Item::Types::GUN, Item::Types::SCISSORS, Item::Types::SHAVER})
        pool.AddEntry(GalleryCellEntry(type), [type](Engine::SceneManager& s, SceneObject* parent) {
            return BuildGalleryCell(s, parent, type);
        });
}

}  // namespace Kesto::PopupAuthoring
