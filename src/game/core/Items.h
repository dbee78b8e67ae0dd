#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Texture.h"

namespace Kesto {

// Anything the player can collect shows a picture.
class IItem {
public:
    virtual ~IItem() = default;
    virtual Engine::TexturePtr Thumbnail() const = 0;
};

class ItemBase : public IItem {
public:
    Engine::TexturePtr thumbnail;  // authored; may be empty
    Engine::TexturePtr Thumbnail() const override { return thumbnail; }
};

class Item : public ItemBase {
public:
    enum class Types : std::int32_t { GOLD = 0, ART = 1, GUN = 2, SCISSORS = 3, SHAVER = 4, TABLE = 5, INTERIOR = 6, EXTERIOR = 7 };

    Types type = Types::GOLD;
    Types Type() const { return type; }
    void Type(Types t) { type = t; }
};

// One catalogue entry: how it is obtained (bought, earned by level, login-bonus day) and its caption.
class RewardItem : public Item {
public:
    enum class ConditionTypes : std::int32_t { GOLD = 0, LEVEL = 1, RETENTION = 2 };

    std::int32_t amountToGive = 0;
    ConditionTypes conditionType = ConditionTypes::GOLD;
    std::int32_t condition = 0;
    std::string conditionDescriptionFormat;

    std::int32_t AmountToGive() const { return amountToGive; }
    ConditionTypes ConditionType() const { return conditionType; }
    void ConditionType(ConditionTypes c) { conditionType = c; }
    std::int32_t Condition() const { return condition; }
    void Condition(std::int32_t c) { condition = c; }
    const std::string& ConditionDescriptionFormat() const { return conditionDescriptionFormat; }
    void ConditionDescriptionFormat(std::string f) { conditionDescriptionFormat = std::move(f); }
};

// Text form: the enumerator's name ("GUN", "RETENTION"), which is what the player record stores.
std::string_view ToString(Item::Types t);
std::string_view ToString(RewardItem::ConditionTypes c);
std::optional<Item::Types> ParseItemType(std::string_view name);
std::optional<RewardItem::ConditionTypes> ParseConditionType(std::string_view name);

}  // namespace Kesto

// fmt::format("{0}", Item::Types::GUN) == "GUN".
template <>
struct fmt::formatter<Kesto::Item::Types> : fmt::formatter<std::string_view> {
    template <class Ctx>
    auto format(Kesto::Item::Types t, Ctx& ctx) const {
        return fmt::formatter<std::string_view>::format(Kesto::ToString(t), ctx);
    }
};
template <>
struct fmt::formatter<Kesto::RewardItem::ConditionTypes> : fmt::formatter<std::string_view> {
    template <class Ctx>
    auto format(Kesto::RewardItem::ConditionTypes c, Ctx& ctx) const {
        return fmt::formatter<std::string_view>::format(Kesto::ToString(c), ctx);
    }
};
