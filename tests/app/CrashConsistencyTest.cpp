// Crash consistency: the game is killed with SIGKILL at random moments while the autoplayer
// plays, and every boot after a kill must find a record that parses, is in range, has no
// duplicate inventory entries and shows no progress lost; no temporary file stays behind; and
// play goes on from there. KESTO_CRASH_KILLS sets the number of kills (10 by default, as in
// CI; scripts/crash-consistency.sh runs 100).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/GameProcess.h"
#include "support/SceneHarness.h"
#include "support/ShippedContent.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr int kCustomers = 6;

// The levels of the shipped catalogue.
const int kLevels = [] {
    std::ifstream in(std::string(KESTO_SOURCE_CONTENT) + "/Catalogue/levels.json");
    return static_cast<int>(json::parse(in).at("levels").size());
}();

int Kills() {
    const char* v = std::getenv("KESTO_CRASH_KILLS");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 10;
}

// What a boot must find; returns the levels completed so far (counting past the wrap).
int CheckRecord(const json& save, int completedBefore, const std::string& when) {
    EXPECT_TRUE(save.is_object()) << when;
    const json& r = save.at("player_data");
    const int level = r.at("Level"), max = r.at("MaxLevelUnlocked"), customer = r.at("CustomerIndex");
    EXPECT_GE(level, 0) << when;
    EXPECT_LT(level, kLevels) << when;
    EXPECT_GE(max, 1) << when;
    EXPECT_LE(max, kLevels) << when;
    EXPECT_GE(customer, 0) << when;
    EXPECT_LT(customer, kCustomers) << when;
    EXPECT_GE(r.at("Balance").get<int>(), 0) << when;
    EXPECT_GE(r.at("TotalLoginDays").get<int>(), 0) << when;
    EXPECT_LE(r.at("TotalLoginDays").get<int>(), 7) << when;
    std::set<std::pair<int, std::string>> seen;
    for (const json& e : r.at("Inventories"))
        EXPECT_TRUE(seen.insert({e.at("Index").get<int>(), e.at("Type").get<std::string>()}).second)
            << when << ": inventory entry " << e.dump() << " twice";
    int completed = max - 1;
    if (max < kLevels) {
        EXPECT_EQ(level, completed) << when << ": level and levels unlocked from different saves";
    } else {
        // Past the wrap only the level tells: the first count of at least the last level's
        // index (and at least the last one seen) that leaves it.
        completed = level;
        while (completed < std::max(completedBefore, kLevels - 1)) completed += kLevels;
    }
    // From a fresh record each completed level moves the level and the customer on together,
    // in one write: both count the same completions.
    EXPECT_EQ(customer, completed % kCustomers) << when << ": level and customer from different saves";
    EXPECT_GE(completed, completedBefore) << when << ": progress went backwards";
    return completed;
}

TEST(CrashConsistencyTest, KillsAtRandomMomentsLoseNothingAndLeaveNothingBehind) {
    Testing::TempDir work, data;
    std::mt19937 rng(20261225);
    // One round is a couple of seconds headless: kill anywhere in the first two.
    std::uniform_int_distribution<int> moment(50, 4000);
    int completed = 0, survived = 0;
    const int kills = Kills();
    for (int k = 0; k < kills; ++k) {
        const std::string when = "kill " + std::to_string(k + 1);
        const int partsBefore = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        {
            Testing::GameProcess game(work, {"--headless", "--autoplay", "1000", "--data-dir", data.Str()});
            std::this_thread::sleep_for(std::chrono::milliseconds(moment(rng)));
            game.Signal(SIGKILL);
            ASSERT_EQ(game.Wait(), 128 + SIGKILL) << when << ": " << game.Output();
        }
        // The boot that follows: it loads what the kill left and plays a few frames.
        Testing::GameProcess boot(work, {"--headless", "--frames", "5", "--data-dir", data.Str()});
        ASSERT_EQ(boot.Wait(), 0) << when << ": " << boot.Output();
        EXPECT_EQ(boot.Output().find("cannot be read"), std::string::npos) << when << ": " << boot.Output();
        for (const auto& e : fs::directory_iterator(data.Path())) {
            const std::string name = e.path().filename().string();
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << when << ": left behind: " << name;
            EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << when << ": moved aside: " << name;
        }
        const json save = json::parse(Testing::FileText(data.Path() / "save.json"));
        completed = CheckRecord(save, completed, when);
        if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() == partsBefore) ++survived;
    }
    std::printf("crash consistency: %d of %d kills survived, %d levels completed in all\n", survived, kills, completed);
    EXPECT_EQ(survived, kills);
#if !defined(__SANITIZE_ADDRESS__)
    // The kills did not stop the game from getting anywhere. A sanitizer build plays several
    // times slower, so its rounds rarely end inside the kill window; there the boots' checks
    // above are the test.
    EXPECT_GT(completed, 0);
#endif
}

}  // namespace
