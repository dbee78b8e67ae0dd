#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Kesto {

// One owned item, kept inside the player record: which catalogue item (type name and
// position among the reward catalogue's items of that type) and whether it is in use.
struct Inventory {
    std::int32_t Index = 0;
    std::string Type;        // "GUN", "TABLE", ...
    std::string Condition;   // "GOLD", "LEVEL" or "RETENTION"
    bool InUse = false;
    std::string CreatedAt;   // local date and time of creation; nothing reads it

    // A new entry, not in use, stamped with the current local time. Adds it nowhere.
    static Inventory Create(std::int32_t index, std::string type, std::string condition);

    bool operator==(const Inventory&) const = default;
};

// Stored with its members by name; a missing or mistyped member reads as its empty value.
void to_json(nlohmann::json& j, const Inventory& v);
void from_json(const nlohmann::json& j, Inventory& v);

// The new-item badges: item type names with something not yet looked at (key "new_badges").
struct Badges {
    static constexpr const char* kBADGES = "new_badges";

    std::vector<std::string> Types;

    static Badges Load();
    static std::vector<std::string> GetBadges();
    // Lists the type once; writes the record (no broadcast).
    static void Add(const std::string& type);
    // Removes each name in turn; at the first one not listed it stops without writing.
    // When all were removed, writes and sends "on_playerdata_updated" for the next update.
    static void Remove(const std::vector<std::string>& types);
};

void to_json(nlohmann::json& j, const Badges& v);
void from_json(const nlohmann::json& j, Badges& v);

}  // namespace Kesto
