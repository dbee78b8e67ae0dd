/*
 * Converts item and condition types to and from the names the player record stores. Two tables
 * serve both directions, with an enumerator's value as the position of its name.
 */
#include "game/core/Items.h"

#include <array>

namespace Kesto {

namespace {
// The order must follow the enumerator values: GUN is 2, so its name stands third. Moving a name
// would change what stored records mean.
constexpr std::array<std::string_view, 8> kTypeNames{"GOLD", "ART", "GUN", "SCISSORS", "SHAVER", "TABLE", "INTERIOR", "EXTERIOR"};
constexpr std::array<std::string_view, 3> kConditionNames{"GOLD", "LEVEL", "RETENTION"};
}  // namespace

std::string_view ToString(Item::Types t) {
    const auto i = static_cast<size_t>(t);
    // UNKNOWN is in neither table, so parsing it back gives nullopt.
    return i < kTypeNames.size() ? kTypeNames[i] : std::string_view("UNKNOWN");
}

std::string_view ToString(RewardItem::ConditionTypes c) {
    const auto i = static_cast<size_t>(c);
    return i < kConditionNames.size() ? kConditionNames[i] : std::string_view("UNKNOWN");
}

std::optional<Item::Types> ParseItemType(std::string_view name) {
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (kTypeNames[i] == name) return static_cast<Item::Types>(i);
    return std::nullopt;
}

std::optional<RewardItem::ConditionTypes> ParseConditionType(std::string_view name) {
    for (size_t i = 0; i < kConditionNames.size(); ++i)
        if (kConditionNames[i] == name) return static_cast<RewardItem::ConditionTypes>(i);
    return std::nullopt;
}

}  // namespace Kesto
