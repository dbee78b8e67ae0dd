/*
 * Draws a shop slot from its item and the saved player record, afresh at each Initialize and each
 * player data update. Placeholders and owned items return early, so the price check at the end
 * deals only with items still to be had.
 */
#include "game/ui/popups/ShopSlot.h"

#include <fmt/format.h>

#include "engine/ui/TextLabel.h"
#include "game/core/PlayerData.h"

namespace Kesto::UI {

void ShopSlot::Initialize(int index, const RewardItem* item) {
    SlotBase::Initialize(index, item);
    // The base call must come first, as it stores the item and index read here.
    OnPlayerDataUpdated();
}

void ShopSlot::OnPlayerDataUpdated() {
    // Back to white first, or a price once shown in red would stay red after the balance has
    // grown.
    if (priceLabel) priceLabel->SetColor({1.f, 1.f, 1.f, 1.f});
    const RewardItem* item = Item();
    if (!item) {
        if (priceLabel) priceLabel->Object().SetActive(false);
        if (coinIcon) coinIcon->SetActive(false);
        if (lockIcon) lockIcon->SetActive(false);
        IsInteractable(false);
        return;
    }
    IsInteractable(true);
    SetInUse(false);
    const bool isGold = item->ConditionType() == RewardItem::ConditionTypes::GOLD;
    const bool fromStart = FromTheStart(*item);
    if (priceLabel)
        priceLabel->SetText(isGold      ? fmt::format("{0}", item->Condition())
                            : fromStart ? std::string()
                                        : FormatCondition(item->ConditionDescriptionFormat(), item->Condition()));

    const PlayerData data = PlayerData::Load();
    const Inventory* owned = OwnedEntry(data);
    ToggleConditionDisplay(!owned && !fromStart, isGold);
    if (owned) {
        SetInUse(owned->InUse);
        // Leaves the slot tappable, as set above, so that the item can be equipped.
        return;
    }
    SetInUse(false);
    const bool affordable = data.Balance >= item->Condition();
    // With a balance of 250, a price of 300 turns red and cannot be tapped; at 300 it can. Unowned
    // items not sold for gold cannot be tapped at all.
    IsInteractable(isGold && affordable);
    if (isGold && !affordable && priceLabel) priceLabel->SetColor({1.f, 0.f, 0.f, 1.f});
}

void ShopSlot::SetInUse(bool value) { ShowRibbon(inUseRibbon, value, ribbonPunch_); }

void ShopSlot::ToggleConditionDisplay(bool value, bool isGold) {
    if (priceLabel) priceLabel->Object().SetActive(value);
    if (coinIcon) coinIcon->SetActive(value && isGold);
    if (lockIcon) lockIcon->SetActive(value && !isGold);
}

}  // namespace Kesto::UI
