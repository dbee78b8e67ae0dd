#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/Analytics.h"
#include "engine/save/SaveStore.h"
#include "game/Game.h"
#include "game/core/Autoplayer.h"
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

}  // namespace
