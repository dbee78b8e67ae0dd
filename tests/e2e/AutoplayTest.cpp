#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/Analytics.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/save/SaveStore.h"
#include "game/Game.h"
#include "game/core/Autoplayer.h"
#include "game/core/PlayerData.h"
#include "engine/core/Log.h"
#include "support/SceneHarness.h"

namespace {

using Event = Engine::Analytics::Event;

int Int(const Event& e, const std::string& key) {
    for (const auto& [k, v] : e.params)
        if (k == key) return std::get<int>(v);
    ADD_FAILURE() << e.name << " has no " << key;
    return -1;
}
std::vector<std::string> Keys(const Event& e) {
    std::vector<std::string> keys;
    for (const auto& p : e.params) keys.push_back(p.first);
    return keys;
}

// Whole rounds of the shipped game, played by the autoplayer headless through the touch
// layer: hub, level, result (with its claim popup), back to the hub. Afterwards the save
// file on disk shows the progress and the analytics tell each cycle in order.
TEST(AutoplayTest, ThreeCyclesAdvanceTheRecordOnDiskAndReportEachInOrder) {
    Testing::SceneHarness h;
    Kesto::Game::BootOrThrow(h.Runtime());
    Engine::LocalNotifications::Of(h.Runtime()).SetNotifier("");
    Kesto::Autoplayer* player = Kesto::Autoplayer::Start(h.Scenes(), 3);
    ASSERT_TRUE(h.StepUntil([&] { return h.Runtime().QuitRequested(); }, 60 * 60 * 5));
    EXPECT_EQ(player->CompletedCycles(), 3);
    EXPECT_EQ(h.Scenes().CurrentName(), "OrderScene");

    std::ifstream in(h.DataDir().Path() / "save.json");
    ASSERT_TRUE(in.good());
    nlohmann::json save = nlohmann::json::parse(in);
    const auto& record = save.at("player_data");
    EXPECT_EQ(record.at("Level"), 3);
    EXPECT_EQ(record.at("MaxLevelUnlocked"), 4);
    EXPECT_EQ(record.at("CustomerIndex"), 3);
    const std::string uuid = record.at("Guid").get<std::string>();
    EXPECT_EQ(uuid.size(), 36u);
    // The first hub granted the day's bonus, the second level's result the gun due then.
    EXPECT_EQ(record.at("TotalLoginDays"), 1);
    bool gun = false;
    for (const auto& e : record.at("Inventories")) gun = gun || (e.at("Type") == "GUN" && e.at("Index") == 1);
    EXPECT_TRUE(gun);

    // The events: the game's start, then per cycle the mission and level start, the steps in
    // order, and the completion before the record moved on.
    const auto& sent = Engine::Analytics::Of(h.Runtime()).Sent();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].name, "game_start");
    size_t i = 1;
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        ASSERT_LT(i + 1, sent.size());
        EXPECT_EQ(sent[i].name, "mission_started");
        EXPECT_EQ(Keys(sent[i]), (std::vector<std::string>{"mission", "cur_lv", "max_lv_cleared", "datetime", "uuid"}));
        EXPECT_EQ(Int(sent[i], "mission"), level + 1);
        EXPECT_EQ(Int(sent[i], "cur_lv"), level + 1);
        EXPECT_EQ(Int(sent[i], "max_lv_cleared"), level + 1);
        EXPECT_EQ(std::get<std::string>(sent[i].params.back().second), uuid);
        EXPECT_EQ(sent[i + 1].name, "level_start");
        EXPECT_EQ(Int(sent[i + 1], "level_index"), level);
        i += 2;
        int step = -1;
        bool begun = false;
        for (; i < sent.size() && (sent[i].name == "STEP_BEGINS" || sent[i].name == "STEP_ENDS"); ++i) {
            EXPECT_EQ(Int(sent[i], "cur_lv"), level + 1);
            if (sent[i].name == "STEP_BEGINS") {
                EXPECT_FALSE(begun);
                if (step >= 0) EXPECT_EQ(Int(sent[i], "step_index"), step + 1);
                step = Int(sent[i], "step_index");
                begun = true;
            } else {
                EXPECT_TRUE(begun);
                EXPECT_EQ(Int(sent[i], "step_index"), step);
                begun = false;
            }
        }
        EXPECT_GE(step, 0);
        EXPECT_TRUE(begun);   // the last step's end is not reported
        ASSERT_LT(i + 1, sent.size());
        EXPECT_EQ(sent[i].name, "mission_complete");
        EXPECT_EQ(Keys(sent[i]), (std::vector<std::string>{"datetime", "timezone"}));
        EXPECT_EQ(sent[i + 1].name, "level_complete");
        EXPECT_EQ(Int(sent[i + 1], "level_index"), level);
        i += 2;
    }
    EXPECT_EQ(i, sent.size());
}

// The third level has three yarns and a reveal phase: each yarn is tapped where the selector
// shows it (a tap anywhere else is caught by its guard) and the holders are held through.
TEST(AutoplayTest, ALevelOfSeveralYarnsAndAPixelRevealIsTuftedThroughTouch) {
    Testing::SceneHarness h;
    Kesto::PlayerData data = Kesto::PlayerData::Load();
    data.Level = 2;
    data.MaxLevelUnlocked = 3;
    data.Save(false);
    Engine::LogCapture log;
    Kesto::Game::BootOrThrow(h.Runtime());
    Kesto::Autoplayer::Start(h.Scenes(), 1);
    ASSERT_TRUE(h.StepUntil([&] { return h.Runtime().QuitRequested(); }, 60 * 60 * 3));
    EXPECT_EQ(Kesto::PlayerData::Load().Level, 3);
    EXPECT_TRUE(log.ContainsPart("autoplay: tuft step"));
    EXPECT_TRUE(log.ContainsPart("autoplay: brush step"));
}

}  // namespace
