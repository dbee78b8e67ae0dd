/*
 * Turns the player record into JSON and back, repairs what was stored and applies the changes that
 * progress makes to it. ReadStored parses the saved JSON, or starts a record with a new Guid when
 * there is none to use. Load returns a copy of the record PlayerRecord holds, so a change counts
 * only once Save puts that copy back. MigratePlayerData joins these steps at boot: it looks at the
 * raw JSON, loads, repairs, grants the items already earned and saves.
 */
#include "game/core/PlayerData.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/bus/MessageBus.h"
#include "engine/core/Log.h"
#include "engine/save/SaveStore.h"
#include "game/core/Events.h"
#include "game/core/MasterData.h"
#include "game/core/PlayerRecord.h"
#include "game/core/RuntimeAccess.h"

namespace Kesto {

namespace {

Engine::SaveStore& Store() { return CurrentRuntime().Service<Engine::SaveStore>(); }

// An out-of-range number reads as 0 and is not clamped: 3000000000 gives 0, not INT32_MAX. A
// fraction such as 2.5 is no integer and gives 0 as well.
std::int32_t IntMember(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return 0;
    const auto v = it->get<std::int64_t>();
    return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<std::int32_t>(v);
}

bool IsInt32(const nlohmann::json& v) {
    if (!v.is_number_integer()) return false;
    // Unsigned values are compared as unsigned: one above the int64 range would turn negative in
    // the signed read below and could pass.
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::uint64_t(INT32_MAX);
    const auto i = v.get<std::int64_t>();
    return i >= INT32_MIN && i <= INT32_MAX;
}

// Members present with a value from_json cannot take (it reads them as empty): "Level",
// "Inventories[2].InUse". A null counts as missing, not as wrong.
std::vector<std::string> WrongTypeMembers(const nlohmann::json& j) {
    std::vector<std::string> wrong;
    auto check = [&](const nlohmann::json& obj, const char* key, auto isRight, const std::string& prefix) {
        auto it = obj.find(key);
        if (it != obj.end() && !it->is_null() && !isRight(*it)) wrong.push_back(prefix + key);
    };
    auto isString = [](const nlohmann::json& v) { return v.is_string(); };
    auto isBool = [](const nlohmann::json& v) { return v.is_boolean(); };
    check(j, "Guid", isString, "");
    for (const char* key : {"Level", "MaxLevelUnlocked", "Balance", "LastLoginDay", "TotalLoginDays", "CustomerIndex"})
        check(j, key, IsInt32, "");
    auto mark = j.find("ResumeAt");
    if (mark != j.end() && !mark->is_null()) {
        if (!mark->is_object()) {
            wrong.push_back("ResumeAt");
        } else {
            check(*mark, "Level", IsInt32, "ResumeAt.");
            check(*mark, "Step", IsInt32, "ResumeAt.");
        }
    }
    auto inv = j.find("Inventories");
    if (inv == j.end() || inv->is_null()) return wrong;
    if (!inv->is_array()) {
        wrong.push_back("Inventories");
        return wrong;
    }
    for (size_t i = 0; i < inv->size(); ++i) {
        const nlohmann::json& e = (*inv)[i];
        const std::string prefix = "Inventories[" + std::to_string(i) + "]";
        // from_json leaves such an entry out entirely, so it is listed by its position alone.
        if (!e.is_object()) {
            wrong.push_back(prefix);
            continue;
        }
        check(e, "Index", IsInt32, prefix + ".");
        check(e, "Type", isString, prefix + ".");
        check(e, "Condition", isString, prefix + ".");
        check(e, "InUse", isBool, prefix + ".");
        check(e, "CreatedAt", isString, prefix + ".");
    }
    return wrong;
}

// A stored mark without one of its indices reads as no mark; the repair says so.
std::optional<std::string> IncompleteMark(const std::optional<nlohmann::json>& record) {
    // Only a missing or null index counts here; one of the wrong type is named by
    // WrongTypeMembers. With both gone the text is "ResumeAt without Level or Step dropped".
    if (!record || !record->is_object()) return std::nullopt;
    auto mark = record->find("ResumeAt");
    if (mark == record->end() || !mark->is_object()) return std::nullopt;
    std::vector<std::string> missing;
    for (const char* key : {"Level", "Step"}) {
        auto it = mark->find(key);
        if (it == mark->end() || it->is_null()) missing.push_back(key);
    }
    if (missing.empty()) return std::nullopt;
    return fmt::format("ResumeAt without {0} dropped", fmt::join(missing, " or "));
}

}  // namespace

void to_json(nlohmann::json& j, const PlayerData& v) {
    j = nlohmann::json{{"Guid", v.Guid},
                       {"Level", v.Level},
                       {"MaxLevelUnlocked", v.MaxLevelUnlocked},
                       {"Balance", v.Balance},
                       {"LastLoginDay", v.LastLoginDay},
                       {"TotalLoginDays", v.TotalLoginDays},
                       {"CustomerIndex", v.CustomerIndex},
                       {"Inventories", v.Inventories}};
    // The key is written only when a mark is set; its absence is how "no mark" is stored.
    if (v.ResumeAt) j["ResumeAt"] = {{"Level", v.ResumeAt->Level}, {"Step", v.ResumeAt->Step}};
}

void from_json(const nlohmann::json& j, PlayerData& v) {
    // Starts from a default record, so nothing of v's earlier contents survives when j lacks a
    // member or is no object.
    v = PlayerData{};
    if (!j.is_object()) return;
    auto g = j.find("Guid");
    v.Guid = g != j.end() && g->is_string() ? g->get<std::string>() : std::string();
    v.Level = IntMember(j, "Level");
    v.MaxLevelUnlocked = IntMember(j, "MaxLevelUnlocked");
    v.Balance = IntMember(j, "Balance");
    v.LastLoginDay = IntMember(j, "LastLoginDay");
    v.TotalLoginDays = IntMember(j, "TotalLoginDays");
    v.CustomerIndex = IntMember(j, "CustomerIndex");
    v.Inventories.clear();
    auto inv = j.find("Inventories");
    if (inv != j.end() && inv->is_array())
        for (const auto& e : *inv)
            if (e.is_object()) v.Inventories.push_back(e.get<Inventory>());
    // A mark missing either index is no mark: it could send the player to the wrong step.
    auto mark = j.find("ResumeAt");
    if (mark != j.end() && mark->is_object()) {
        auto level = mark->find("Level"), step = mark->find("Step");
        // IsInt32 is asked first because IntMember turns a bad value into 0, which would pass for
        // a real index.
        if (level != mark->end() && IsInt32(*level) && step != mark->end() && IsInt32(*step))
            v.ResumeAt = StepMark{IntMember(*mark, "Level"), IntMember(*mark, "Step")};
    }
}

std::string PlayerData::NewUuid() {
    // Seeded once per process, from two draws joined into one 64-bit seed; later calls continue
    // the same sequence.
    static std::mt19937_64 rng{[] {
        std::random_device rd;
        return (std::uint64_t(rd()) << 32) ^ rd();
    }()};
    std::uint64_t hi = rng(), lo = rng();
    // Random identifier of the usual form: version 4, variant bits 10.
    hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    // The top two bits become 10, so the fourth group starts with 8, 9, a or b, as the mask above
    // makes the third group start with 4.
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    // hi gives the groups of 8, 4 and 4 digits, lo those of 4 and 12. Leading zeros are kept, so
    // the text is always 36 characters long.
    return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", hi >> 32, (hi >> 16) & 0xFFFF, hi & 0xFFFF, lo >> 48,
                       lo & 0xFFFFFFFFFFFFull);
}

PlayerData PlayerData::Load() { return PlayerRecord::Of(CurrentRuntime()).Get(); }

// A record whose members have the right types comes back without a write. One with wrong types is
// written back with those members emptied. With no record at all, or one that is no object, a
// fresh one is saved at once, so that the next read finds the same Guid.
PlayerData PlayerData::ReadStored(Engine::SaveStore& store) {
    if (auto j = store.LoadJson(kPLAYER_DATA)) {
        if (j->is_object()) {
            PlayerData data = j->get<PlayerData>();
            const auto wrong = WrongTypeMembers(*j);
            if (wrong.empty()) return data;
            // Keep the file as it was before the repaired record replaces it.
            const std::string aside = store.KeepCopyAside();
            std::string list;
            for (const auto& m : wrong) list += (list.empty() ? "" : ", ") + m;
            Engine::Log::Warning("Save file: the player record had members of the wrong type, reset to empty values: " +
                                 list + (aside.empty() ? "" : "; the file as it was is kept as " + aside));
            store.Save(kPLAYER_DATA, data);
            return data;
        }
        const std::string aside = store.KeepCopyAside();
        Engine::Log::Warning("Save file: the player record is not a record; starting a new one" +
                             (aside.empty() ? std::string() : "; the file as it was is kept as " + aside));
    }
    PlayerData fresh;
    fresh.Guid = NewUuid();
    store.Save(kPLAYER_DATA, fresh);
    return fresh;
}

// Makes the identifier on first need, for a record whose Guid was missing or unreadable. It puts
// back the whole record, so other unsaved changes in this copy go with it.
std::string PlayerData::Uuid() {
    if (Guid.empty()) {
        Guid = NewUuid();
        PlayerRecord::Of(CurrentRuntime()).Put(*this);
    }
    return Guid;
}

// Index and Type alone identify an item. A GUN 2 owned through "GOLD" is not added again through
// "LEVEL", and the owned entry keeps its Condition and InUse.
void PlayerData::AddToInventories(const Inventory& inventory) {
    if (Owns(inventory.Index, inventory.Type)) return;
    Inventories.push_back(inventory);
}

bool PlayerData::Owns(std::int32_t index, const std::string& type) const {
    for (const auto& e : Inventories)
        if (e.Index == index && e.Type == type) return true;
    return false;
}

// Changes this copy and puts it back with the broadcast; AdvanceLevel alone leaves the saving to
// its caller.
void PlayerData::LevelComplete(int totalLevels) {
    AdvanceLevel(totalLevels);
    Save(true);
}

void PlayerData::NextCustomer(int totalCustomers) {
    AdvanceCustomer(totalCustomers);
    Save(true);
}

// totalLevels is the divisor and must be above zero. With 10 levels, Level 9 wraps to 0 while
// MaxLevelUnlocked stops at 10, so starting over locks nothing.
void PlayerData::AdvanceLevel(int totalLevels) {
    // In 64 bits: a stored counter at the top of its range must not wrap to negative.
    Level = static_cast<std::int32_t>((std::int64_t(Level) + 1) % totalLevels);
    MaxLevelUnlocked = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t(MaxLevelUnlocked) + 1, totalLevels));
}

void PlayerData::AdvanceCustomer(int totalCustomers) {
    CustomerIndex = static_cast<std::int32_t>((std::int64_t(CustomerIndex) + 1) % totalCustomers);
}

// Corrects this copy in place and returns one text per change, empty when there was none; saving
// is left to the caller. MaxLevelUnlocked must be in range before Level is measured against it.
// With 10 levels, Level 12 becomes 0, and Level 5 with MaxLevelUnlocked 3 becomes 2.
std::vector<std::string> PlayerData::Repair(int totalLevels, const MasterData::RewardItemMasterData& rewards) {
    std::vector<std::string> repaired;
    auto clamp = [&](std::int32_t& value, const char* name, std::int32_t lo, std::int32_t hi) {
        if (value >= lo && value <= hi) return;
        const std::int32_t was = value;
        value = std::clamp(value, lo, hi);
        repaired.push_back(fmt::format("{0} {1} -> {2}", name, was, value));
    };
    // An empty catalogue gives no upper bound, so the level counters then stay as they are.
    if (totalLevels > 0) {
        // A level past the catalogue starts it over, as finishing its last level does.
        if (Level < 0 || Level >= totalLevels) {
            repaired.push_back(fmt::format("Level {0} -> 0", Level));
            Level = 0;
        }
        clamp(MaxLevelUnlocked, "MaxLevelUnlocked", 1, totalLevels);
        // Only unlocked levels are played: past them is the furthest one unlocked. Nothing
        // is unlocked on the strength of a Level the record cannot have reached.
        if (Level >= MaxLevelUnlocked) {
            repaired.push_back(fmt::format("Level {0} -> {1} (MaxLevelUnlocked {2})", Level, MaxLevelUnlocked - 1,
                                           MaxLevelUnlocked));
            // Cannot go below 0, as the clamp above has made MaxLevelUnlocked at least 1.
            Level = MaxLevelUnlocked - 1;
        }
    }
    clamp(CustomerIndex, "CustomerIndex", 0, TOTAL_CUSTOMERS - 1);
    // A ceiling of 7 loses nothing for IsNewLogin, which answers false for any count above 6.
    clamp(TotalLoginDays, "TotalLoginDays", 0, 7);
    clamp(LastLoginDay, "LastLoginDay", 0, 31);
    clamp(Balance, "Balance", 0, INT32_MAX);

    std::vector<std::string> typesDropped;
    // i moves on only when an entry stays, because erase shifts the next entry into the same
    // position.
    for (size_t i = 0; i < Inventories.size();) {
        const Inventory& e = Inventories[i];
        const auto type = ParseItemType(e.Type);
        // An inventory index is a position among the catalogue items of the same type, so that
        // type's count is its upper bound.
        const auto count = type ? static_cast<std::int32_t>(rewards.OfType(*type).size()) : 0;
        // Names the game does not know are left as they are.
        if (!type || (e.Index >= 0 && e.Index < count)) {
            ++i;
            continue;
        }
        repaired.push_back(fmt::format("dropped {0} {1}", e.Type, e.Index));
        if (std::find(typesDropped.begin(), typesDropped.end(), e.Type) == typesDropped.end())
            typesDropped.push_back(e.Type);
        // e refers into the vector, so its type and index are noted before this erase.
        Inventories.erase(Inventories.begin() + long(i));
    }
    // Dropping the item in use leaves its type with none in use; the first entry left of that type
    // then takes over. A type with no entries left stays without one.
    for (const std::string& type : typesDropped) {
        if (InUse(type)) continue;
        for (Inventory& e : Inventories)
            if (e.Type == type) {
                e.InUse = true;
                repaired.push_back(fmt::format("{0} {1} in use", type, e.Index));
                break;
            }
    }
    return repaired;
}

void PlayerData::Save(bool shouldBroadcast) {
    auto& rt = CurrentRuntime();
    PlayerRecord::Of(rt).Put(*this);
    // Sent after the Put, so a listener that loads the record finds the new values.
    if (shouldBroadcast) Engine::MessageBus::Of(rt).SendNextUpdate(Events::ON_PLAYERDATA_UPDATED);
}

// Only asks and records nothing. Any day of the month other than the stored one counts, a lower
// number too, so going from the 31st to the 1st is a new login.
bool PlayerData::IsNewLogin() {
    PlayerData data = Load();
    if (data.TotalLoginDays > 6) return false;
    return DayOfToday() != data.LastLoginDay;
}

int PlayerData::DayOfToday() { return CurrentRuntime().GetClock().DayOfMonth(); }

// The pointer leads into Inventories, so adding or erasing entries can invalidate it. If several
// entries of the type are in use, the first one wins.
const Inventory* PlayerData::InUse(const std::string& type) const {
    for (const auto& e : Inventories)
        if (e.Type == type && e.InUse) return &e;
    return nullptr;
}

const Inventory* PlayerData::InUse(Item::Types type) const { return InUse(std::string(ToString(type))); }

// Can run at every start: AddToInventories skips what is already owned, so only newly earned items
// are added.
void MigratePlayerData(const MasterData::RewardItemMasterData& rewards, int totalLevels) {
    // Needs the raw JSON: from_json has already turned half a mark into none, so the loaded record
    // cannot show the loss.
    const std::optional<std::string> lostMark = IncompleteMark(Store().LoadJson(PlayerData::kPLAYER_DATA));
    PlayerData data = PlayerData::Load();
    auto repaired = data.Repair(totalLevels, rewards);
    if (lostMark) repaired.push_back(*lostMark);
    if (!repaired.empty())
        Engine::Log::Warning(fmt::format("Player record out of range, repaired: {0}", fmt::join(repaired, ", ")));
    for (Item::Types type : {Item::Types::GUN, Item::Types::SCISSORS, Item::Types::SHAVER, Item::Types::TABLE}) {
        const std::string name = fmt::format("{0}", type);
        const auto items = rewards.OfType(type);
        for (size_t i = 0; i < items.size(); ++i) {
            const RewardItem& item = items[i];
            const auto index = static_cast<std::int32_t>(i);
            // Conditions count from zero against a total: MaxLevelUnlocked 3 grants LEVEL
            // conditions 0, 1 and 2, and TotalLoginDays works the same way for RETENTION. GOLD
            // items match neither branch and are not granted here.
            if (item.ConditionType() == RewardItem::ConditionTypes::LEVEL && item.Condition() < data.MaxLevelUnlocked)
                data.AddToInventories(Inventory::Create(index, name, "LEVEL"));
            else if (item.ConditionType() == RewardItem::ConditionTypes::RETENTION &&
                     item.Condition() < data.TotalLoginDays)
                data.AddToInventories(Inventory::Create(index, name, "RETENTION"));
        }
        // Looked up after the grants: a push_back may move the entries and leave this pointer
        // dangling, and a new grant may be the type's first item.
        Inventory* first = nullptr;
        bool anyInUse = false;
        for (auto& e : data.Inventories) {
            if (e.Type != name) continue;
            if (!first) first = &e;
            anyInUse = anyInUse || e.InUse;
        }
        if (first && !anyInUse) first->InUse = true;
    }
    // Saves and broadcasts on every run, whether or not anything changed.
    data.Save(true);
}

}  // namespace Kesto
