#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/Analytics.h"
#include "engine/save/SaveStore.h"
#include "game/Game.h"
#include "game/core/Autoplayer.h"
#include "game/core/PlayerData.h"
#include "engine/core/Log.h"
#include "support/SceneHarness.h"

namespace {

// Whole rounds of the shipped game, played by the autoplayer headless: hub, level, result,
// back to the hub. Afterwards the save file on disk shows the progress.
TEST(AutoplayTest, TwoCyclesAdvanceTheRecordOnDisk) {
    Testing::SceneHarness h;
    Kesto::Game::BootOrThrow(h.Runtime());
    Kesto::Autoplayer* player = Kesto::Autoplayer::Start(h.Scenes(), 2);
    ASSERT_TRUE(h.StepUntil([&] { return h.Runtime().QuitRequested(); }, 60 * 60 * 3));
    EXPECT_EQ(player->CompletedCycles(), 2);
    EXPECT_EQ(h.Scenes().CurrentName(), "OrderScene");

    std::ifstream in(h.DataDir().Path() / "save.json");
    ASSERT_TRUE(in.good());
    nlohmann::json save = nlohmann::json::parse(in);
    const auto& record = save.at("player_data");
    EXPECT_EQ(record.at("Level"), 2);
    EXPECT_EQ(record.at("MaxLevelUnlocked"), 3);
    EXPECT_EQ(record.at("CustomerIndex"), 2);
    EXPECT_FALSE(record.at("Guid").get<std::string>().empty());

    int levelStarts = 0;
    for (const auto& e : Engine::Analytics::Of(h.Runtime()).Sent()) levelStarts += e.name == "level_start";
    EXPECT_EQ(levelStarts, 2);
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
