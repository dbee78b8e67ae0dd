#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/Inventory.h"
#include "game/core/Items.h"

namespace Engine {
class SaveStore;
}

namespace Kesto {

namespace MasterData {
class RewardItemMasterData;
}

// Where a level was left: the level's catalogue index and the index of the step that had
// begun. Written at the start of each step, cleared when the level's result is recorded.
struct StepMark {
    std::int32_t Level = 0;
    std::int32_t Step = 0;
    bool operator==(const StepMark&) const = default;
};

// The player's progress, one record under "player_data". Every user loads a copy of the
// record held in memory (PlayerRecord), changes it and saves it back within one operation.
class PlayerData {
public:
    static constexpr const char* kPLAYER_DATA = "player_data";
    static constexpr int TOTAL_CUSTOMERS = 6;

    std::string Guid;
    std::int32_t Level = 0;             // catalogue index of the level to play next
    std::int32_t MaxLevelUnlocked = 1;  // levels unlocked, counted from 1
    std::int32_t Balance = 0;
    std::int32_t LastLoginDay = 0;      // day of the month of the last bonus claim, 0 before
    std::int32_t TotalLoginDays = 0;    // bonuses claimed, 0..7
    std::int32_t CustomerIndex = 0;     // 0..TOTAL_CUSTOMERS-1
    std::vector<Inventory> Inventories;
    std::optional<StepMark> ResumeAt;   // a level left before its end; stored only when set

    // The stored record, or a new default one written under the key (no broadcast). A copy
    // of the one held in memory: the save file is parsed again only when it changed behind it.
    static PlayerData Load();
    // The record parsed afresh from the store, repaired or created (and written) as Load
    // says. Only PlayerRecord calls it, when its copy is missing or out of date.
    static PlayerData ReadStored(Engine::SaveStore& store);
    // The identifier; a record without one gets one now and is written (no broadcast).
    std::string Uuid();
    // Appends unless an entry with the same Index and Type exists. Does not save.
    void AddToInventories(const Inventory& inventory);
    void LevelComplete(int totalLevels);      // wraps Level, caps MaxLevelUnlocked; saves with broadcast
    void NextCustomer(int totalCustomers);    // wraps CustomerIndex; saves with broadcast
    // The same changes without saving, for a caller that writes several changes at once.
    void AdvanceLevel(int totalLevels);
    void AdvanceCustomer(int totalCustomers);
    // Writes the record; with broadcast, "on_playerdata_updated" goes out on the next update.
    void Save(bool shouldBroadcast);
    static bool IsNewLogin();
    static int DayOfToday();

    // The first entry of the type that is in use, or nullptr.
    const Inventory* InUse(const std::string& type) const;
    const Inventory* InUse(Item::Types type) const;
    bool Owns(std::int32_t index, const std::string& type) const;

    // Brings stored values into range: Level into the catalogue (0 when past it), MaxLevelUnlocked into
    // 1..totalLevels, Level below MaxLevelUnlocked (the furthest unlocked level when past it), CustomerIndex into 0..TOTAL_CUSTOMERS-1, TotalLoginDays into 0..7,
    // LastLoginDay into 0..31, Balance not below 0; drops inventory entries whose index is
    // outside their type's catalogue items (and puts the first left of that type in use
    // when none is). Returns what was changed, one phrase each; empty when all was in range.
    std::vector<std::string> Repair(int totalLevels, const MasterData::RewardItemMasterData& rewards);

    // A random identifier: 36 characters, lower-case hex in groups 8-4-4-4-12.
    static std::string NewUuid();
};

// Stored with its members by name; a member that is missing (or of the wrong kind) reads
// as its type's empty value: "" for text, 0 for numbers, an empty list.
void to_json(nlohmann::json& j, const PlayerData& v);
void from_json(const nlohmann::json& j, PlayerData& v);

// Repairs a record whose values are out of range (one warning says what was repaired, a
// stored ResumeAt without its Level or Step among them),
// grants every earned GUN, SCISSORS, SHAVER and TABLE item (LEVEL and RETENTION
// conditions) and puts the first owned item of each of these types in use when none is;
// then saves once with broadcast. Apart from the repair it never removes entries or
// clears InUse.
void MigratePlayerData(const MasterData::RewardItemMasterData& rewards, int totalLevels);

}  // namespace Kesto
