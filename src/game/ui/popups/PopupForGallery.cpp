/*
 * Fills one grid per item type from the level rewards and the director's reward items, and turns
 * taps on tool skins into equip changes in the saved player record. Initialize has to run before
 * WillOpen, because it supplies the entries and slots that WillOpen rewrites. Tab and slot taps
 * both arrive as bus messages carrying an index, and the slot handlers differ only in the type
 * they pass to OnTapped.
 */
#include "game/ui/popups/PopupForGallery.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "game/core/Events.h"
#include "game/core/GameDirector.h"
#include "game/core/Inventory.h"
#include "game/core/PlayerData.h"
#include "game/ui/popups/GalleryGridView.h"

namespace Kesto::UI {

void PopupForGallery::Initialize() {
    PopupBase::Initialize();
    std::vector<RewardItem> source;
    if (GameDirector* director = GameDirector::Instance()) {
        // Level rewards go in first, so they take the lower indices of their type: after 2 of
        // them, the first reward item of the same type gets index 2.
        for (const auto& level : director->LevelDetails()) source.push_back(level.Reward());
        for (const RewardItem& item : director->RewardItems()) source.push_back(item);
    }
    for (GalleryGridView* grid : gridViews) {
        // In catalogue order: a cell's position is its item's index within the type, which the
        // player's record and the equip message name (a skin added after a login gift comes
        // after it).
        std::vector<RewardItem> entries;
        for (const RewardItem& item : source)
            if (item.Type() == grid->Type()) entries.push_back(item);
        grid->Entries(std::move(entries));
        grid->Initialize(static_cast<int>(grid->Entries().size()));
    }
    auto& bus = Engine::MessageBus::Of(GetRuntime());
    tabListener_ = bus.Listen(Events::POPUP_GALLERY_TABS, [this](Engine::Message& m) { OnTabButtonChanged(m); }, LifeToken());
    gunListener_ = bus.Listen(Events::OnSlot(Item::Types::GUN), [this](Engine::Message& m) { OnGun(m); }, LifeToken());
    scissorsListener_ = bus.Listen(Events::OnSlot(Item::Types::SCISSORS), [this](Engine::Message& m) { OnScissors(m); }, LifeToken());
    shaverListener_ = bus.Listen(Events::OnSlot(Item::Types::SHAVER), [this](Engine::Message& m) { OnShaver(m); }, LifeToken());
}

void PopupForGallery::WillOpen() {
    PopupBase::WillOpen();
    for (GalleryGridView* grid : gridViews) {
        grid->ResetPosisition();
        grid->UpdateSlots();
    }
    // Selects the first tab at the next update, whichever one was left open last time.
    Engine::MessageBus::Of(GetRuntime()).SendNextUpdate(Events::POPUP_GALLERY_TABS, 0);
}

void PopupForGallery::OnClosed() {
    Badges::Remove({fmt::format("{0}", Item::Types::ART)});
    PopupBase::OnClosed();
}

void PopupForGallery::OnTabButtonChanged(Engine::Message& message) {
    message.handled = true;
    // The fallback -1 equals no grid index, so it would hide them all.
    for (size_t i = 0; i < gridViews.size(); ++i)
        gridViews[i]->Object().SetActive(static_cast<int>(i) == message.Int(-1));
}

void PopupForGallery::OnGun(Engine::Message& message) {
    message.handled = true;
    OnTapped(message.Int(-1), Item::Types::GUN);
}

void PopupForGallery::OnScissors(Engine::Message& message) {
    message.handled = true;
    OnTapped(message.Int(-1), Item::Types::SCISSORS);
}

void PopupForGallery::OnShaver(Engine::Message& message) {
    message.handled = true;
    OnTapped(message.Int(-1), Item::Types::SHAVER);
}

void PopupForGallery::OnTapped(int idx, Item::Types type) {
    PlayerData data = PlayerData::Load();
    const std::string typeName = fmt::format("{0}", type);
    // Equipping something not owned would leave the tool with no skin in use.
    if (!data.Owns(idx, typeName)) return;
    // One pass equips the tapped skin and releases the others of its type: with idx 2, entry 2
    // becomes in use and entries 0 and 1 do not. Entries of other types are left alone.
    for (Inventory& entry : data.Inventories)
        if (entry.Type == typeName) entry.InUse = entry.Index == idx;
    data.Save(true);
}

}  // namespace Kesto::UI
