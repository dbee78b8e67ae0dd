/*
 * Fills one grid per item type from the director's reward items, and handles a tap on a table as
 * either equipping or buying it. Slots report only an index, so OnTapped builds the type's list
 * again to find the item behind it. Ownership, balance and equipped state are all changed on one
 * loaded copy of the player record, which is saved once at the end.
 */
#include "game/ui/popups/PopupForShop.h"

#include <fmt/format.h>

#include "engine/core/SceneObject.h"
#include "game/core/Events.h"
#include "game/core/GameDirector.h"
#include "game/core/Inventory.h"
#include "game/core/PlayerData.h"
#include "game/ui/popups/ShopGridView.h"

namespace Kesto::UI {

namespace {
// Keeps the list order, because an item's position here is its slot index and the index stored in
// the inventory; Initialize and OnTapped must filter alike. Without a director the result is
// empty.
std::vector<RewardItem> RewardsOfType(Item::Types type) {
    std::vector<RewardItem> out;
    if (GameDirector* director = GameDirector::Instance())
        for (const RewardItem& item : director->RewardItems())
            if (item.Type() == type) out.push_back(item);
    return out;
}
}  // namespace

void PopupForShop::Initialize() {
    PopupBase::Initialize();
    for (ShopGridView* grid : gridViews) {
        grid->Entries(RewardsOfType(grid->Type()));
        grid->Initialize(static_cast<int>(grid->Entries().size()));
    }
    auto& bus = Engine::MessageBus::Of(GetRuntime());
    tabListener_ = bus.Listen(Events::POPUP_SHOP_TABS, [this](Engine::Message& m) { OnTabButtonChanged(m); }, LifeToken());
    tableListener_ = bus.Listen(Events::OnSlot(Item::Types::TABLE), [this](Engine::Message& m) { OnTable(m); }, LifeToken());
}

void PopupForShop::WillOpen() {
    PopupBase::WillOpen();
    for (ShopGridView* grid : gridViews) {
        grid->ResetPosisition();
        grid->UpdateSlots();
    }
    Engine::MessageBus::Of(GetRuntime()).SendNextUpdate(Events::POPUP_SHOP_TABS, 0);
}

void PopupForShop::OnClosed() {
    Badges::Remove({fmt::format("{0}", Item::Types::TABLE)});
    PopupBase::OnClosed();
}

void PopupForShop::OnTabButtonChanged(Engine::Message& message) {
    message.handled = true;
    for (size_t i = 0; i < gridViews.size(); ++i)
        gridViews[i]->Object().SetActive(static_cast<int>(i) == message.Int(-1));
}

void PopupForShop::OnTable(Engine::Message& message) {
    message.handled = true;
    OnTapped(message.Int(-1), Item::Types::TABLE);
}

void PopupForShop::OnTapped(int idx, Item::Types type) {
    PlayerData data = PlayerData::Load();
    const std::string typeName = fmt::format("{0}", type);
    if (data.Owns(idx, typeName)) {
        for (Inventory& entry : data.Inventories)
            if (entry.Type == typeName) entry.InUse = entry.Index == idx;
    } else {
        const std::vector<RewardItem> items = RewardsOfType(type);
        // Has to come before the subscript: it stops the fallback -1 and an index past the list.
        if (idx < 0 || idx >= static_cast<int>(items.size())) return;
        const RewardItem& item = items[static_cast<size_t>(idx)];
        // The slot's look may be a frame old (it refreshes on the next update), so the
        // balance is checked here too: a tap that cannot be paid for changes nothing.
        if (item.ConditionType() != RewardItem::ConditionTypes::GOLD || data.Balance < item.Condition()) return;
        // A price equal to the balance passes the check: 300 gold buys a 300 item and leaves 0,
        // while 299 returns above.
        data.Balance -= item.Condition();
        data.AddToInventories(Inventory::Create(idx, typeName, fmt::format("{0}", RewardItem::ConditionTypes::GOLD)));
    }
    // Both branches end here, so payment and purchase are stored together; the refused taps have
    // already returned.
    data.Save(true);
}

}  // namespace Kesto::UI
