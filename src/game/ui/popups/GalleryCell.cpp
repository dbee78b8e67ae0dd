/*
 * Derives a cell's lock, caption, ribbon and tappability from the player's saved data. Setup and
 * later data changes both run OnPlayerDataUpdated, which loads the data afresh.
 */
#include "game/ui/popups/GalleryCell.h"

#include <fmt/format.h>

#include "engine/ui/TextLabel.h"
#include "game/core/PlayerData.h"

namespace Kesto::UI {

void GalleryCell::Condition(const std::string& text) {
    if (conditionLabel) conditionLabel->SetText(text);
}

void GalleryCell::Initialize(int index, const RewardItem* item) {
    SlotBase::Initialize(index, item);
    OnPlayerDataUpdated();
}

void GalleryCell::OnPlayerDataUpdated() {
    const RewardItem* item = Item();
    if (!item) {
        ToggleConditionDisplay(false);
        return;
    }
    // Taken off first, since the picture branch returns without setting the ribbon and a reused
    // cell could keep it.
    SetInUse(false);
    const PlayerData data = PlayerData::Load();
    const bool fromStart = FromTheStart(*item);
    const bool art = item->Type() == Item::Types::ART;
    // Level pictures count levels from 0; the caption from 1.
    Condition(fromStart ? std::string()
                        : FormatCondition(item->ConditionDescriptionFormat(), item->Condition() + (art ? 1 : 0)));
    if (art) {
        // A picture with condition 4 is captioned with 5 and stays locked until MaxLevelUnlocked
        // reaches 5.
        ToggleConditionDisplay(!fromStart && item->Condition() >= data.MaxLevelUnlocked);
        return;
    }
    const Inventory* owned = OwnedEntry(data);
    ToggleConditionDisplay(!owned && !fromStart);
    SetInUse(owned && owned->InUse);
    // Reached only by items other than pictures.
    IsInteractable(owned != nullptr);
}

void GalleryCell::SetInUse(bool value) { ShowRibbon(inUseRibbon, value, ribbonPunch_); }

void GalleryCell::ToggleConditionDisplay(bool value) {
    if (conditionLabel) conditionLabel->Object().SetActive(value);
    if (lockIcon) lockIcon->SetActive(value);
}

}  // namespace Kesto::UI
