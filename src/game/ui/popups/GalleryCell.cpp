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
    SetInUse(false);
    const PlayerData data = PlayerData::Load();
    Condition(FormatCondition(item->ConditionDescriptionFormat(), item->Condition()));
    if (item->Type() == Item::Types::ART) {
        // Level pictures count levels from 0; the caption from 1.
        Condition(FormatCondition(item->ConditionDescriptionFormat(), item->Condition() + 1));
        ToggleConditionDisplay(item->Condition() >= data.MaxLevelUnlocked);
        return;
    }
    const std::string typeName = fmt::format("{0}", item->Type());
    const std::string conditionName = fmt::format("{0}", item->ConditionType());
    const Inventory* owned = nullptr;
    for (const Inventory& entry : data.Inventories)
        if (entry.Index == Index() && entry.Type == typeName && entry.Condition == conditionName) {
            owned = &entry;
            break;
        }
    ToggleConditionDisplay(!owned);
    SetInUse(owned && owned->InUse);
    IsInteractable(owned != nullptr);
}

void GalleryCell::SetInUse(bool value) { ShowRibbon(inUseRibbon, value, ribbonPunch_); }

void GalleryCell::ToggleConditionDisplay(bool value) {
    if (conditionLabel) conditionLabel->Object().SetActive(value);
    if (lockIcon) lockIcon->SetActive(value);
}

}  // namespace Kesto::UI
