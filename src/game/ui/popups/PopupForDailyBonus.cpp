/*
 * Fills the day slots from the login rewards and, on a new login, grants the day's reward in the
 * same call. TotalLoginDays is both the count of claimed days and the index of the next one, so
 * the slots are first drawn from the old count and the claim then corrects the ones it changes.
 */
#include "game/ui/popups/PopupForDailyBonus.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/GameDirector.h"
#include "game/core/Inventory.h"
#include "game/core/PlayerData.h"
#include "game/ui/popups/DailyBonusSlot.h"

namespace Kesto::UI {

void PopupForDailyBonus::WillOpen() {
    PopupBase::WillOpen();
    PlayerData data = PlayerData::Load();
    std::vector<RewardItem> all;
    if (GameDirector* director = GameDirector::Instance()) all = director->RewardItems();
    // The bonus days: the login rewards by day, each with its place in the reward list.
    std::vector<size_t> bonuses;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].ConditionType() == RewardItem::ConditionTypes::RETENTION) bonuses.push_back(i);
    // Indices are sorted instead of items because the claim below needs the reward's place in the
    // full list.
    std::stable_sort(bonuses.begin(), bonuses.end(),
                     [&](size_t a, size_t b) { return all[a].Condition() < all[b].Condition(); });

    const int slots = static_cast<int>(std::min(daySlots.size(), bonuses.size()));
    if (slots < static_cast<int>(daySlots.size()))
        Engine::Log::Error(fmt::format("PopupForDailyBonus: {0} day slots but only {1} login rewards", daySlots.size(),
                                       bonuses.size()));
    for (int i = 0; i < slots; ++i) {
        DailyBonusSlot* slot = daySlots[static_cast<size_t>(i)];
        const RewardItem& bonus = all[bonuses[static_cast<size_t>(i)]];
        slot->Description(bonus.AmountToGive() < 2 ? std::string() : fmt::format("+{0}", bonus.AmountToGive()));
        slot->Thumbnail(bonus.Thumbnail());
        // With TotalLoginDays at 2, slots 0 and 1 are cleared and slot 2 is the next bonus.
        slot->IsCleared(i < data.TotalLoginDays);
        slot->IsNextBonus(i == data.TotalLoginDays);
    }
    if (!PlayerData::IsNewLogin()) return;

    const int d = data.TotalLoginDays;
    // Without a reward for the day there is nothing to grant, and the day stays unclaimed.
    if (d < 0 || d >= slots) return;
    DailyBonusSlot* slot = daySlots[static_cast<size_t>(d)];
    slot->IsNextBonus(false);
    clearing_ = slot->AnimateClear();
    const size_t place = bonuses[static_cast<size_t>(d)];
    const RewardItem& bonus = all[place];
    if (bonus.Type() != Item::Types::GOLD) {
        const std::string typeName = fmt::format("{0}", bonus.Type());
        Badges::Add(typeName);
        // The inventory index: the position among the reward list's items of the same type.
        const auto index = std::count_if(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(place),
                                         [&](const RewardItem& item) { return item.Type() == bonus.Type(); });
        // For a reward list of table, gun, table with the bonus at place 2, one table stands
        // before it, so the index is 1.
        data.AddToInventories(
            Inventory::Create(static_cast<int>(index), typeName, fmt::format("{0}", bonus.ConditionType())));
    } else {
        data.Balance += bonus.AmountToGive();
    }
    // The count, the day and the reward go into one record and one save, so the claim is written
    // as a whole.
    data.TotalLoginDays += 1;
    data.LastLoginDay = PlayerData::DayOfToday();
    data.Save(true);
    // The last claim, d = 6, has no following day to mark.
    if (d + 1 <= 6 && d + 1 < static_cast<int>(daySlots.size())) daySlots[static_cast<size_t>(d + 1)]->IsNextBonus(true);
}

}  // namespace Kesto::UI
