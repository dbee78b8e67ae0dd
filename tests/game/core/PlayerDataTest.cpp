/*
 * Pins down the life of the stored player record: creation on first load, copies handed out from
 * memory, whole-record saves, and the repair, grants and equipping done by `MigratePlayerData` at
 * boot. Tests usually put a record into the store, through `Save` or as raw JSON, act on it, and
 * compare a fresh `Load` with what the store holds. `Save(true)` also queues a broadcast, which
 * reaches listeners at the next step of the harness and not before. Wrong types are mended while
 * loading, whereas values out of range wait for the migration. The last test drives the same path
 * with a thousand mutated files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>

#include <fmt/format.h>

#include "engine/bus/MessageBus.h"
#include "engine/core/Log.h"
#include "engine/save/SaveStore.h"
#include "game/core/Events.h"
#include "game/core/Inventory.h"
#include "game/core/MasterData.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerRecord.h"
#include "game/core/SaveAndLoad.h"
#include "support/MutantRun.h"
#include "support/SceneHarness.h"
#include "support/ShippedContent.h"

using namespace Kesto;
using nlohmann::json;

namespace {

class PlayerDataTest : public ::testing::Test {
protected:
    // The members depend on their order: `store` is taken from `h`, and `sub` comes last so that
    // it is destroyed before the counter it writes to and the runtime it listens on.
    Testing::SceneHarness h;
    Engine::SaveStore& store = h.Runtime().Service<Engine::SaveStore>();
    int updates = 0;
    // Counts broadcasts that were delivered, not those sent, so a test has to step before it reads
    // `updates`.
    Engine::Connection sub = Engine::MessageBus::Of(h.Runtime()).Listen(Events::ON_PLAYERDATA_UPDATED,
                                                                          [this](Engine::Message&) { ++updates; });
    // Looks past `PlayerData` at the JSON in the store, and gives a null value when the key is
    // absent. Unlike `Load`, it does not create a record.
    json Stored() const { return store.LoadJson(PlayerData::kPLAYER_DATA).value_or(json()); }
};

// Builds one catalogue entry. The same names without an argument read the values back.
RewardItem Reward(Item::Types type, RewardItem::ConditionTypes cond, int condition) {
    RewardItem r;
    r.Type(type);
    r.ConditionType(cond);
    r.Condition(condition);
    return r;
}

}  // namespace

TEST_F(PlayerDataTest, FirstLaunchStoresTheDefaultRecord) {
    // Must come before the first `Load`, which stores a record when it finds none.
    EXPECT_FALSE(store.KeyExists(PlayerData::kPLAYER_DATA));
    PlayerData d = PlayerData::Load();
    EXPECT_EQ(d.Level, 0);
    // `Level` is an index from zero and `MaxLevelUnlocked` a count, so a new player has one level
    // open, level 0.
    EXPECT_EQ(d.MaxLevelUnlocked, 1);
    EXPECT_EQ(d.Balance, 0);
    EXPECT_EQ(d.LastLoginDay, 0);
    EXPECT_EQ(d.TotalLoginDays, 0);
    EXPECT_EQ(d.CustomerIndex, 0);
    EXPECT_TRUE(d.Inventories.empty());
    EXPECT_TRUE(std::regex_match(d.Guid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    EXPECT_EQ(d.Uuid(), d.Guid);
    // The raw record is checked too: members with empty values are written out and not left away.
    const json s = Stored();
    for (const char* key : {"Guid", "Level", "MaxLevelUnlocked", "Balance", "LastLoginDay", "TotalLoginDays",
                            "CustomerIndex", "Inventories"})
        EXPECT_TRUE(s.contains(key)) << key;
    EXPECT_EQ(s["Guid"], d.Guid);
    // The same identifier again shows that the second load found the stored record and did not
    // make another.
    EXPECT_EQ(PlayerData::Load().Guid, d.Guid);
    // No login has been claimed yet, and the stored day 0 matches no day of a month.
    EXPECT_TRUE(PlayerData::IsNewLogin());
    // A queued broadcast would arrive in this step; without it the count would be 0 in either
    // case.
    h.Step();
    EXPECT_EQ(updates, 0);   // creating the record is no broadcast
    EXPECT_NE(PlayerData::NewUuid(), PlayerData::NewUuid());
}

TEST_F(PlayerDataTest, LevelCompleteWrapsWithThreeLevels) {
    // From level 0 with one unlocked: two completions reach level 2 with three unlocked. The third
    // would lead to level 3, which does not exist, so it wraps to 0 and the count stays at 3. The
    // fourth replays level 0 and unlocks nothing new.
    const std::pair<int, int> expected[] = {{1, 2}, {2, 3}, {0, 3}, {1, 3}};
    for (const auto& [level, max] : expected) {
        PlayerData d = PlayerData::Load();
        d.LevelComplete(3);
        // `LevelComplete` saves by itself; the test does not call `Save`.
        PlayerData again = PlayerData::Load();
        EXPECT_EQ(again.Level, level);
        EXPECT_EQ(again.MaxLevelUnlocked, max);
    }
    h.Step();
    // Four completions before a single step still give four broadcasts: they are not merged.
    EXPECT_EQ(updates, 4);
}

TEST_F(PlayerDataTest, NextCustomerWrapsModuloSix) {
    // The next index is (from + 1) % 6, so 5 goes back to 0 and the index stays within 0 to 5.
    const std::pair<int, int> cases[] = {{0, 1}, {4, 5}, {5, 0}};
    for (const auto& [from, to] : cases) {
        PlayerData d = PlayerData::Load();
        d.CustomerIndex = from;
        d.NextCustomer(PlayerData::TOTAL_CUSTOMERS);
        EXPECT_EQ(PlayerData::Load().CustomerIndex, to) << from;
    }
}

TEST_F(PlayerDataTest, NewLoginComparesOnlyTheDayOfTheMonth) {
    struct Case { int total; int lastDay; int today; bool expected; };
    // A login is new while fewer than seven days are claimed and today's number differs from the
    // last one. {6, 5, 6} is therefore new and {7, 5, 6} is not; {3, 31, 1} is new because the
    // days are compared for being different, not for being later.
    const Case cases[] = {
        {0, 0, 5, true},  {1, 5, 5, false}, {1, 5, 6, true},  {6, 5, 6, true},
        {7, 5, 6, false}, {7, 0, 1, false}, {9, 3, 4, false}, {3, 31, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.total << " " << c.lastDay << " " << c.today);
        h.Runtime().GetClock().Set({2026, 3, c.today, 12, 0, 0});
        PlayerData d = PlayerData::Load();
        d.TotalLoginDays = c.total;
        d.LastLoginDay = c.lastDay;
        // `IsNewLogin` is static and works on the stored record, so the changed copy has to be
        // saved first.
        d.Save(false);
        EXPECT_EQ(PlayerData::DayOfToday(), c.today);
        EXPECT_EQ(PlayerData::IsNewLogin(), c.expected);
    }
    // Claimed on the 5th, back on the 5th of the next month: not new.
    h.Runtime().GetClock().Set({2026, 4, 5, 9, 0, 0});
    PlayerData d = PlayerData::Load();
    d.TotalLoginDays = 2;
    d.LastLoginDay = 5;
    d.Save(false);
    EXPECT_FALSE(PlayerData::IsNewLogin());
}

TEST_F(PlayerDataTest, TwoCopiesSavedInTurnKeepTheSecond) {
    // Each copy is the whole record as it was when loaded. Saving `b` writes its old balance of 0
    // over the 10 from `a`, with no merging, so code should load, change and save in one go and
    // not hold a copy across other saves.
    PlayerData a = PlayerData::Load();
    PlayerData b = PlayerData::Load();
    a.Balance = 10;
    b.CustomerIndex = 3;
    a.Save(true);
    b.Save(false);
    PlayerData now = PlayerData::Load();
    EXPECT_EQ(now.Balance, 0);
    EXPECT_EQ(now.CustomerIndex, 3);
    EXPECT_EQ(updates, 0);   // the broadcast waits for the next update
    // One broadcast, from the save that asked for it; the second save passed false. The step after
    // it shows that a broadcast is delivered once.
    h.Step();
    EXPECT_EQ(updates, 1);
    h.Step();
    EXPECT_EQ(updates, 1);
}

// The record is parsed once and handed out from memory; a change to the stored value made
// behind it (other code writing the key, the file read again, the key deleted) is read at the
// next load, and nothing else is.
TEST_F(PlayerDataTest, TheHeldRecordIsReadAgainOnlyWhenTheStoredOneChangedBehindIt) {
    // Counts the log lines that mark a real parse of the stored record. The comparison adds 1 or 0
    // for each line.
    auto reads = [](const Engine::LogCapture& log) {
        int n = 0;
        for (const Engine::LogLine& line : log.Lines()) n += line.text == PlayerRecord::kReadLine;
        return n;
    };
    PlayerData first = PlayerData::Load();
    first.Balance = 5;
    first.Save(false);
    struct Case {
        const char* name;
        std::function<void()> change;
        int reads, balance;   // at the next loads
    };
    const Case cases[] = {
        {"nothing", [] {}, 0, 5},
        {"a copy changed and not saved", [] {
             // `Load` hands out a copy, so the 99 is lost together with `d`.
             PlayerData d = PlayerData::Load();
             d.Balance = 99;
         }, 0, 5},
        {"another key written", [&] { SaveAndLoad::ToggleSound(); }, 0, 5},
        {"the record saved", [] {
             // A save through `PlayerData` renews the held record as well, so the next load has no
             // need to parse.
             PlayerData d = PlayerData::Load();
             d.Balance = 6;
             d.Save(true);
         }, 0, 6},
        {"the key written by other code", [&] {
             // Written straight to the store, past the held record, which is now out of date: the
             // first load after it parses, the second is served from memory again.
             json record = Stored();
             record["Balance"] = 7;
             store.SaveJson(PlayerData::kPLAYER_DATA, record);
         }, 1, 7},
        {"the file replaced and read again", [&] {
             // Changes the file on disk. The store takes the new text over when it is told to
             // reload.
             json file = json::parse(Testing::FileText(store.FilePath()));
             file[PlayerData::kPLAYER_DATA]["Balance"] = 8;
             Testing::WriteText(store.FilePath(), file.dump());
             store.Reload();
         }, 1, 8},
        {"the key deleted", [&] { store.Delete(PlayerData::kPLAYER_DATA); }, 1, 0},
    };
    // The cases run in order on one record and build on each other: the balance goes 5, 6, 7, 8
    // and, after the delete, 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Done before the capture begins, so that loads inside the change itself are not counted.
        c.change();
        Engine::LogCapture log;
        EXPECT_EQ(PlayerData::Load().Balance, c.balance);
        // Loaded twice on purpose: where a read is expected, there has to be one for both loads
        // and not one for each.
        EXPECT_EQ(PlayerData::Load().Balance, c.balance);
        EXPECT_EQ(reads(log), c.reads);
        // The whole record is compared, so no other member may lag behind the store.
        EXPECT_EQ(json(PlayerData::Load()), Stored());
    }
    EXPECT_NE(PlayerData::Load().Guid, first.Guid);   // a new record after the delete
}

TEST_F(PlayerDataTest, MissingOrMistypedMembersReadAsEmptyValues) {
    store.SaveJson(PlayerData::kPLAYER_DATA,
                   json{{"Level", 2}, {"Balance", "lots"}, {"Inventories", {{{"Index", 1}, {"Type", "GUN"}}, 7, {{"InUse", 1}}}}});
    PlayerData d = PlayerData::Load();
    EXPECT_EQ(d.Level, 2);
    // A missing member reads as 0, not as the 1 of a new record: those defaults apply just when
    // the whole record is created.
    EXPECT_EQ(d.MaxLevelUnlocked, 0);
    EXPECT_EQ(d.Balance, 0);
    EXPECT_EQ(d.Guid, "");
    // Three entries were stored. The bare 7 is no entry and is dropped; the two objects stay, with
    // empty values for what they lack.
    ASSERT_EQ(d.Inventories.size(), 2u);
    EXPECT_EQ(d.Inventories[0].Type, "GUN");
    EXPECT_EQ(d.Inventories[0].Condition, "");
    EXPECT_FALSE(d.Inventories[0].InUse);
    // The entry stored a number where a bool belongs, and 1 is not taken for true.
    EXPECT_FALSE(d.Inventories[1].InUse);
    // The identifier is made on first read and written at once.
    const std::string id = d.Uuid();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(Stored()["Guid"], id);
    // A later load gives the same identifier, so other systems can rely on it from the first read
    // on.
    EXPECT_EQ(PlayerData::Load().Uuid(), id);
    // A stored value that is no record at all starts a new one.
    store.SaveJson(PlayerData::kPLAYER_DATA, json("garbage"));
    // One unlocked level is the mark of a new record, as opposed to the 0 that a damaged one would
    // give.
    EXPECT_EQ(PlayerData::Load().MaxLevelUnlocked, 1);
    EXPECT_TRUE(Stored().is_object());
}

// The mark of a level left half done is stored only while it is set, and one that lacks an
// index (or has one of the wrong type) is no mark: it could lead to the wrong step.
TEST_F(PlayerDataTest, TheStepMarkIsStoredWhileSetAndAMalformedOneIsNone) {
    PlayerData d = PlayerData::Load();
    // Without a mark the member is left out altogether, and not stored as null.
    EXPECT_FALSE(Stored().contains("ResumeAt"));
    d.ResumeAt = StepMark{3, 2};
    d.Save(false);
    EXPECT_EQ(Stored()["ResumeAt"], (json{{"Level", 3}, {"Step", 2}}));
    EXPECT_EQ(PlayerData::Load().ResumeAt, (StepMark{3, 2}));
    d.ResumeAt.reset();
    d.Save(false);
    // A save replaces the whole record, so a member that is no longer written disappears from the
    // store.
    EXPECT_FALSE(Stored().contains("ResumeAt"));

    struct Case {
        json mark;
        bool wrongType;   // reported (and the file kept aside) as a member of the wrong type
    };
    // Null and absent both count as missing and are passed over quietly here; dropping an
    // incomplete mark is left to the boot's repair. A text, a fraction, an array, or 5000000000,
    // which is past the int limit of 2147483647, is a wrong type and is reported.
    const Case cases[] = {
        {nullptr, false},
        {json{{"Level", 1}}, false},
        {json{{"Step", 1}}, false},
        {json{{"Level", 1}, {"Step", "2"}}, true},
        {json{{"Level", 1.5}, {"Step", 2}}, true},
        {json{{"Level", 1}, {"Step", 5000000000LL}}, true},
        {json::array({1, 2}), true},
        {json("1/2"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark.dump());
        json stored = {{"Guid", "g"}, {"Level", 1}, {"MaxLevelUnlocked", 2}, {"ResumeAt", c.mark}};
        ASSERT_TRUE(store.SaveJson(PlayerData::kPLAYER_DATA, stored));
        Engine::LogCapture log;
        EXPECT_FALSE(PlayerData::Load().ResumeAt.has_value());
        EXPECT_EQ(log.ContainsPart("reset to empty values: ResumeAt"), c.wrongType);
        // The bad mark costs only itself; the rest of the record is still there.
        EXPECT_EQ(PlayerData::Load().Level, 1);
    }
}

TEST_F(PlayerDataTest, AddToInventoriesKeepsIndexAndTypeUnique) {
    PlayerData d;
    // Index and type together identify an item. The second gun 0 is ignored although its condition
    // differs, and the first one keeps its `LEVEL`; shaver 0 and gun 1 are different items, which
    // makes three.
    d.AddToInventories(Inventory::Create(0, "GUN", "LEVEL"));
    d.AddToInventories(Inventory::Create(0, "GUN", "RETENTION"));
    d.AddToInventories(Inventory::Create(0, "SHAVER", "LEVEL"));
    d.AddToInventories(Inventory::Create(1, "GUN", "LEVEL"));
    ASSERT_EQ(d.Inventories.size(), 3u);
    EXPECT_EQ(d.Inventories[0].Condition, "LEVEL");
    const Inventory fresh = Inventory::Create(2, "SHAVER", "LEVEL");
    EXPECT_FALSE(fresh.InUse);
    EXPECT_EQ(fresh.Index, 2);
    EXPECT_FALSE(fresh.CreatedAt.empty());
}

TEST_F(PlayerDataTest, ItemInUseIsTheFirstEntryOfItsTypeInUse) {
    PlayerData d;
    d.Inventories = {Inventory::Create(0, "SHAVER", "LEVEL"), Inventory::Create(1, "SHAVER", "LEVEL"),
                     Inventory::Create(2, "SHAVER", "LEVEL"), Inventory::Create(3, "SHAVER", "LEVEL")};
    // With no entry of the type in use the result is null, so callers have to test it before they
    // read from it.
    EXPECT_EQ(d.InUse(Item::Types::SHAVER), nullptr);
    // Two entries of one type should not be in use together, but if a record says so, the first in
    // the list wins.
    d.Inventories[2].InUse = true;
    d.Inventories[3].InUse = true;
    ASSERT_NE(d.InUse(Item::Types::SHAVER), nullptr);
    EXPECT_EQ(d.InUse(Item::Types::SHAVER)->Index, 2);
    EXPECT_EQ(d.InUse(Item::Types::GUN), nullptr);
}

TEST_F(PlayerDataTest, MigrationGrantsEarnedItemsOnceAndEquipsTheFirstOwned) {
    MasterData::RewardItemMasterData rewards;
    using C = RewardItem::ConditionTypes;
    using T = Item::Types;
    // An item's index is its place among the entries of its own type, so the four guns are 0 to 3
    // and the first table is 0 again.
    rewards.entries = {Reward(T::GUN, C::GOLD, 50),     Reward(T::GUN, C::LEVEL, 3),      Reward(T::GUN, C::LEVEL, 4),
                       Reward(T::GUN, C::LEVEL, 0),     Reward(T::SCISSORS, C::LEVEL, 1), Reward(T::SHAVER, C::LEVEL, 7),
                       Reward(T::TABLE, C::LEVEL, 2),   Reward(T::TABLE, C::RETENTION, 1), Reward(T::TABLE, C::RETENTION, 2),
                       Reward(T::ART, C::LEVEL, 0),     Reward(T::GOLD, C::RETENTION, 0)};
    PlayerData d = PlayerData::Load();
    // With four levels unlocked, `LEVEL` conditions of 0 and 3 are met and 4 is not; with two
    // login days, `RETENTION` 1 is met and 2 is not. In both the condition has to be below the
    // count.
    d.MaxLevelUnlocked = 4;
    d.TotalLoginDays = 2;
    d.Inventories = {Inventory::Create(0, "GUN", "GOLD")};   // owned but not in use
    d.Save(false);

    MigratePlayerData(rewards, 10);
    PlayerData m = PlayerData::Load();
    struct Want { int index; const char* type; const char* condition; bool inUse; };
    // The entries already owned come first, then the grants in catalogue order. Gun 0 stays
    // because it was owned, not because 50 gold were earned. Art and gold rewards are not put into
    // the inventory, even with a condition of 0. One item of each owned type ends up in use.
    const Want want[] = {{0, "GUN", "GOLD", true},          {1, "GUN", "LEVEL", false},  {3, "GUN", "LEVEL", false},
                         {0, "SCISSORS", "LEVEL", true},   {0, "TABLE", "LEVEL", true}, {1, "TABLE", "RETENTION", false}};
    ASSERT_EQ(m.Inventories.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.Inventories[i].Index, want[i].index);
        EXPECT_EQ(m.Inventories[i].Type, want[i].type);
        EXPECT_EQ(m.Inventories[i].Condition, want[i].condition);
        EXPECT_EQ(m.Inventories[i].InUse, want[i].inUse);
    }
    h.Step();
    // The migration makes one save for all its grants, and so one broadcast.
    EXPECT_EQ(updates, 1);

    // Run again, with the gun choice moved on: nothing is added and nothing cleared.
    m.Inventories[0].InUse = false;
    // Position 2 holds gun 3. One gun is in use, so the migration has no reason to pick the first
    // again, and the player's choice survives a restart.
    m.Inventories[2].InUse = true;
    m.Save(false);
    MigratePlayerData(rewards, 10);
    PlayerData twice = PlayerData::Load();
    ASSERT_EQ(twice.Inventories.size(), std::size(want));
    EXPECT_FALSE(twice.Inventories[0].InUse);
    EXPECT_TRUE(twice.Inventories[2].InUse);
}

TEST_F(PlayerDataTest, MembersOfTheWrongTypeAreResetLoggedAndTheFileKeptAside) {
    // Null for `TotalLoginDays` counts as missing and does not show up in the report; the number
    // past the int limit and the fraction count as wrong types, like the texts.
    const json stored = {{"Guid", 12},
                         {"Level", 3},
                         {"MaxLevelUnlocked", "4"},
                         {"Balance", 5000000000LL},
                         {"TotalLoginDays", nullptr},
                         {"CustomerIndex", 1.5},
                         {"Inventories", {{{"Index", 0}, {"Type", "GUN"}, {"InUse", 1}}, "x"}}};
    ASSERT_TRUE(store.SaveJson(PlayerData::kPLAYER_DATA, stored));
    store.Reload();
    Engine::LogCapture log;
    PlayerData d = PlayerData::Load();
    // Level 3 is kept although it no longer fits an unlocked count of 0. Loading judges members
    // one by one, and bringing them in line is left to the boot's repair.
    EXPECT_EQ(d.Level, 3);
    EXPECT_EQ(d.MaxLevelUnlocked, 0);
    // The report names members in a fixed order and nested ones by their path. One bad entry costs
    // its own member, as with `Inventories[0].InUse`, or itself, as with `Inventories[1]`.
    EXPECT_TRUE(log.ContainsPart("reset to empty values: Guid, MaxLevelUnlocked, Balance, CustomerIndex, "
                                 "Inventories[0].InUse, Inventories[1]; the file as it was is kept as save.json.corrupt-"))
        << (log.Lines().empty() ? "" : log.Lines().back().text);
    std::vector<std::filesystem::path> aside;
    for (auto& e : std::filesystem::directory_iterator(store.Folder()))
        if (e.path().filename().string().rfind("save.json.corrupt-", 0) == 0) aside.push_back(e.path());
    // The copy kept aside carries a suffix, so it is found by the start of its name.
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0]);
    // The copy was made before the repair was written, so it still holds the record exactly as it
    // was stored.
    EXPECT_EQ(json::parse(in)[PlayerData::kPLAYER_DATA], stored);
    // Repaired once: the next load is quiet and keeps nothing more aside.
    log.Clear();
    PlayerData::Load();
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(PlayerDataTest, AnOutOfRangeRecordIsRepairedAtBootWithOneWarningAndOneWrite) {
    MasterData::RewardItemMasterData rewards;
    using C = RewardItem::ConditionTypes;
    using T = Item::Types;
    // Two guns, one shaver and one interior piece: valid indexes are 0 and 1 for guns and just 0
    // for the other two.
    rewards.entries = {Reward(T::GUN, C::LEVEL, 0), Reward(T::GUN, C::LEVEL, 5), Reward(T::SHAVER, C::LEVEL, 0),
                       Reward(T::INTERIOR, C::GOLD, 10)};
    struct Case {
        const char* field;
        int stored, repaired;
    };
    // Each value moves to the nearest end of its range. `Level` 99 becomes 0 because just one
    // level is unlocked at that point; an unlocked count past the catalogue becomes 12, its number
    // of levels; `CustomerIndex` 6 becomes 5, the last customer.
    const Case cases[] = {{"Level", 99, 0},         {"Level", -1, 0},           {"MaxLevelUnlocked", -3, 1},
                          {"MaxLevelUnlocked", 2147483647, 12}, {"CustomerIndex", -4, 0}, {"CustomerIndex", 6, 5},
                          {"TotalLoginDays", 9, 7},  {"TotalLoginDays", -2, 0},  {"LastLoginDay", 32, 31},
                          {"LastLoginDay", -1, 0},   {"Balance", -50, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.stored));
        // The first case starts from a new record and the later ones from the one repaired before,
        // so the field under test is the single one out of range.
        json record = Stored().is_object() ? Stored() : json(PlayerData::Load());
        record[c.field] = c.stored;
        store.SaveJson(PlayerData::kPLAYER_DATA, record);
        Engine::LogCapture log;
        int writes = 0;
        // Returning true lets the write go through, so the hook just counts. It is set after the
        // damaged record was stored, which keeps that write out of the count.
        store.SetBeforeReplaceHook([&] { return ++writes, true; });
        MigratePlayerData(rewards, 12);
        // The hook refers to a counter that ends with this case, so it has to be removed before
        // the next one.
        store.SetBeforeReplaceHook(nullptr);
        EXPECT_EQ(Stored()[c.field], c.repaired);
        // Repair and grants go out in a single save: the first case also earns a gun and a shaver,
        // and still writes once.
        EXPECT_EQ(writes, 1);
        ASSERT_EQ(log.Count(Engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.ContainsPart(fmt::format("{0} {1} -> {2}", c.field, c.stored, c.repaired)));
    }

    // Entries past their type's items go; the first gun left is put in use; others stay.
    PlayerData d = PlayerData::Load();
    d.Inventories = {Inventory::Create(0, "GUN", "LEVEL"), Inventory::Create(7, "GUN", "LEVEL"),
                     Inventory::Create(-1, "SHAVER", "LEVEL"), Inventory::Create(0, "SHAVER", "LEVEL"),
                     Inventory::Create(3, "INTERIOR", "GOLD"), Inventory::Create(0, "INTERIOR", "GOLD")};
    // The gun and the shaver in use are both among the entries to be dropped, so their types are
    // left with none in use until the migration equips them again.
    d.Inventories[1].InUse = true;
    d.Inventories[2].InUse = true;
    d.Save(false);
    Engine::LogCapture log;
    MigratePlayerData(rewards, 12);
    PlayerData m = PlayerData::Load();
    // Gun 1 needs level 5, and the unlocked count is still 12 from the cases above.
    ASSERT_EQ(m.Inventories.size(), 4u);   // the three left and the second gun, earned by now
    EXPECT_EQ(m.InUse(T::GUN)->Index, 0);
    EXPECT_EQ(m.InUse(T::SHAVER)->Index, 0);
    EXPECT_EQ(m.InUse(T::INTERIOR)->Index, 0);
    // One warning lists what was dropped, however many entries it concerns.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsPart("dropped GUN 7"));
    EXPECT_TRUE(log.ContainsPart("dropped SHAVER -1"));

    // A record in range is left as it is: nothing repaired, nothing said.
    PlayerData inRange = PlayerData::Load();
    // `Repair` gives back a description of what it changed, so empty means that nothing had to be
    // done.
    EXPECT_TRUE(inRange.Repair(12, rewards).empty());
    Engine::LogCapture quiet;
    MigratePlayerData(rewards, 12);
    EXPECT_EQ(quiet.Count(Engine::LogLevel::Warning), 0);
    // The migration has nothing left to grant or equip either, so it leaves the record as it found
    // it.
    EXPECT_EQ(json(PlayerData::Load()), json(inRange));
}

// Members each in range but not together: a level past those unlocked (it would be played
// though never reached), a resume mark missing an index (it names no step to go back to).
TEST_F(PlayerDataTest, AnInconsistentRecordIsRepairedAtBootWithOneWarningAndOneWrite) {
    MasterData::RewardItemMasterData rewards;
    rewards.entries = {Reward(Item::Types::GUN, RewardItem::ConditionTypes::LEVEL, 0)};
    struct Case {
        const char* name;
        json members;          // over a fresh record
        int level, maxLevel;   // as repaired
        const char* says;      // empty: nothing to repair
    };
    // The highest playable level is the unlocked count minus one: with two unlocked, both 7 and 2
    // become 1. The count is mended first and the level measured against the result, so 0 and 5
    // become 1 and 0. A low level with a high count is normal, since play starts over after the
    // last level.
    const Case cases[] = {
        {"level past the unlocked", {{"Level", 7}, {"MaxLevelUnlocked", 2}}, 1, 2, "Level 7 -> 1 (MaxLevelUnlocked 2)"},
        {"level at the unlocked count", {{"Level", 2}, {"MaxLevelUnlocked", 2}}, 1, 2, "Level 2 -> 1 (MaxLevelUnlocked 2)"},
        {"nothing unlocked", {{"Level", 5}, {"MaxLevelUnlocked", 0}}, 0, 1, "MaxLevelUnlocked 0 -> 1, Level 5 -> 0"},
        {"the last unlocked", {{"Level", 1}, {"MaxLevelUnlocked", 2}}, 1, 2, ""},
        {"after the catalogue wrapped", {{"Level", 0}, {"MaxLevelUnlocked", 12}}, 0, 12, ""},
        {"mark without its step", {{"ResumeAt", {{"Level", 0}}}}, 0, 1, "ResumeAt without Step dropped"},
        {"mark with a null step", {{"ResumeAt", {{"Level", 0}, {"Step", nullptr}}}}, 0, 1, "ResumeAt without Step dropped"},
        {"mark without its level", {{"ResumeAt", {{"Step", 2}}}}, 0, 1, "ResumeAt without Level dropped"},
        {"empty mark", {{"ResumeAt", json::object()}}, 0, 1, "ResumeAt without Level or Step dropped"},
        {"whole mark", {{"ResumeAt", {{"Level", 0}, {"Step", 2}}}}, 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new record, so a repair made in one cannot hide a fault in the
        // next.
        store.Delete(PlayerData::kPLAYER_DATA);
        json record = PlayerData::Load();
        // Replaces whole top-level members, so a `ResumeAt` given here is stored exactly as
        // written in the case.
        record.update(c.members);
        store.SaveJson(PlayerData::kPLAYER_DATA, record);
        Engine::LogCapture log;
        int writes = 0;
        store.SetBeforeReplaceHook([&] { return ++writes, true; });
        MigratePlayerData(rewards, 12);
        store.SetBeforeReplaceHook(nullptr);
        // Holds even where nothing needs repair, because a new record still earns its first gun
        // and that has to be saved.
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(Stored()["Level"], c.level);
        EXPECT_EQ(Stored()["MaxLevelUnlocked"], c.maxLevel);
        if (*c.says == '\0') {
            EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
            // A complete mark has to come through the migration; in the other quiet cases there
            // was none to begin with.
            EXPECT_EQ(Stored().contains("ResumeAt"), c.members.contains("ResumeAt"));
            continue;
        }
        ASSERT_EQ(log.Count(Engine::LogLevel::Warning), 1);
        // The expected text follows the prefix directly, so the repairs must come in this order
        // with nothing before them.
        EXPECT_TRUE(log.ContainsPart(std::string("Player record out of range, repaired: ") + c.says))
            << log.Lines().back().text;
        EXPECT_FALSE(Stored().contains("ResumeAt"));
        // Repaired once: the next boot is quiet.
        log.Clear();
        MigratePlayerData(rewards, 12);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
    }
}

TEST_F(PlayerDataTest, CountersAtTheTopOfTheirRangeDoNotWrap) {
    // Adding 1 to the largest int is undefined in C++, so both steps have to avoid it.
    PlayerData d = PlayerData::Load();
    d.Level = 2147483646;
    d.MaxLevelUnlocked = 2147483647;
    d.CustomerIndex = 2147483647;
    d.LevelComplete(2147483647);
    d.NextCustomer(6);
    // The next level would be 2147483647, which equals the number of levels, so it wraps to 0.
    EXPECT_EQ(d.Level, 0);
    EXPECT_EQ(d.MaxLevelUnlocked, 2147483647);
    // Worked out in 64 bits: 2147483648 is 6 times 357913941 plus 2, so the next customer is 2.
    EXPECT_EQ(d.CustomerIndex, (2147483648LL) % 6);
}

// 1,000 damaged save files through the store and every record the game reads from it: each
// loads (repaired where a member had the wrong type) or is moved aside, and the game can
// save again afterwards; never a crash, a hang or an exception.
TEST(PlayerDataHostileInput, MutatedSaveFilesLoadOrGoAsideAndTheGameSavesOn) {
    // Every save is synced to disk: in memory, where the machine has it, that costs nothing.
    std::error_code ec;
    // With an error code, the query returns false where the folder does not exist and does not
    // throw.
    const bool shm = std::filesystem::is_directory("/dev/shm", ec);
    Testing::TempDir data = shm ? Testing::TempDir("/dev/shm") : Testing::TempDir();
    Testing::SceneHarness h;
    // Set before the test first asks for the store, so that the save file lands in the chosen
    // folder.
    setenv("KESTO_DATA_DIR", data.Str().c_str(), 1);
    Engine::SaveStore& store = h.Runtime().Service<Engine::SaveStore>();
    // Fills the record, the badges, the sound switch and the notification id, so that the
    // mutations have numbers, texts, lists and nested objects to hit.
    PlayerData seed = PlayerData::Load();
    seed.Level = 4;
    seed.MaxLevelUnlocked = 5;
    seed.Balance = 250;
    seed.LastLoginDay = 24;
    seed.TotalLoginDays = 3;
    seed.CustomerIndex = 2;
    seed.Inventories = {Inventory::Create(0, "GUN", "LEVEL"), Inventory::Create(1, "TABLE", "GOLD")};
    seed.Inventories[0].InUse = true;
    seed.Save(false);
    Badges::Add("GUN");
    SaveAndLoad::ToggleSound();
    SaveAndLoad::SetNotificationId(7);
    const std::filesystem::path file = store.FilePath();
    // The text of the file just saved is the starting point from which the mutants are made.
    Testing::Mutator mutator(Testing::FileText(file), Testing::Mutator::Kind::Text);
    Engine::LogCapture quiet;   // every mutant logs what happened to it
    Testing::RunMutants("save store and records", mutator, 1000, [&](const std::string& m) {
        Testing::WriteText(file, m);
        // The store holds its values in memory, so it has to be told to take over the mutant.
        store.Reload();
        // Asked before `Load`, which stores a new record when the key is missing and would make
        // the answer true for every mutant.
        const bool read = store.KeyExists(PlayerData::kPLAYER_DATA) || store.KeyExists(Badges::kBADGES);
        PlayerData d = PlayerData::Load();
        // The results do not matter here; the calls have to return for whatever the mutant left
        // under their keys.
        Badges::GetBadges();
        SaveAndLoad::HasSound();
        SaveAndLoad::ShouldVibrate();
        SaveAndLoad::GetNotificationId();
        d.Balance += 1;
        d.Save(false);
        // The parse throws if the file is not valid JSON, so this also checks that the save
        // replaced the mutant with a whole file.
        EXPECT_TRUE(json::parse(Testing::FileText(file)).contains(PlayerData::kPLAYER_DATA));
        // A damaged file may leave a copy aside; removing them keeps the folder from filling up
        // over a thousand rounds.
        for (auto& e : std::filesystem::directory_iterator(store.Folder()))
            if (e.path().filename().string().rfind("save.json.corrupt-", 0) == 0) std::filesystem::remove(e.path());
        quiet.Clear();
        // Tells the runner whether something of the mutant could still be read or the file was
        // given up.
        return read;
    });
}
