// Crash consistency: the game is killed with SIGKILL at random moments while the autoplayer
// plays, and every boot after a kill must find a record that parses, is in range, has no
// duplicate inventory entries and shows no progress lost; no temporary file stays behind; and
// play goes on from there. Killed inside a step of a level, the next boot is back in that step
// with the earlier steps done, and the autoplayer finishes the round from there. KESTO_CRASH_KILLS sets the number of kills (10 by default, as in
// CI; scripts/crash-consistency.sh runs 100).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <thread>

#include <fmt/format.h>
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

// The step lines of a --verbose log, in order: "LevelManager: step 2 (BrushStep) begins ...".
std::vector<std::pair<int, std::string>> StepsBegun(const std::string& log) {
    static const std::regex line(R"(LevelManager: step (\d+) \((\w+)\) begins)");
    std::vector<std::pair<int, std::string>> steps;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        steps.emplace_back(std::stoi((*it)[1]), (*it)[2]);
    return steps;
}

TEST(CrashConsistencyTest, KilledInsideEachStepTheNextBootIsBackInThatStepAndFinishesTheRound) {
    const char* const names[] = {"DrawStep", "TuftStep", "BrushStep", "CutoutStep", "ShaveStep"};
    Testing::TempDir work, data;
    const auto patience = std::chrono::seconds(240);   // a sanitizer build plays several times slower
#if defined(__SANITIZE_ADDRESS__)
    // Several times slower there: a step in the middle, and the last, whose boot rebuilds all
    // the others.
    const int stepsKilledIn[] = {1, 4};
#else
    const int stepsKilledIn[] = {0, 1, 2, 3, 4};
#endif
    for (const int step : stepsKilledIn) {
        const std::string when = std::string("killed in ") + names[step];
        const json before = json::parse(Testing::FileText(data.Path() / "save.json").empty()
                                            ? std::string("{}")
                                            : Testing::FileText(data.Path() / "save.json"));
        {
            Testing::GameProcess game(work, {"--headless", "--autoplay", "1000", "--verbose", "--data-dir", data.Str()});
            // Killed as soon as the step has begun: the log line comes after the mark is written.
            const auto end = std::chrono::steady_clock::now() + patience;
            const std::string line = fmt::format("LevelManager: step {0} ({1}) begins", step, names[step]);
            bool inStep = false;
            while (!inStep && std::chrono::steady_clock::now() < end) {
                inStep = game.Output().find(line) != std::string::npos;
                if (!inStep) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            game.Signal(SIGKILL);
            ASSERT_TRUE(inStep) << when << ": the step never began\n" << game.Output();
            ASSERT_EQ(game.Wait(), 128 + SIGKILL) << when;
        }
        const json killed = json::parse(Testing::FileText(data.Path() / "save.json")).at("player_data");
        ASSERT_TRUE(killed.contains("ResumeAt")) << when << ": " << killed.dump();
        // A step so short that it ended between the line and the kill leaves the next one marked.
        const int marked = killed.at("ResumeAt").at("Step");
        ASSERT_GE(marked, step) << when;
        const int level = killed.at("Level");
        EXPECT_EQ(killed.at("ResumeAt").at("Level"), level) << when;
        if (before.contains("player_data")) {
            EXPECT_EQ(level, before.at("player_data").at("Level")) << when;
        }

        // The next boot: straight into that step, the earlier ones done, and the round played out.
        Testing::GameProcess boot(work, {"--headless", "--autoplay", "1", "--verbose", "--data-dir", data.Str()});
        ASSERT_EQ(boot.Wait(patience), 0) << when << ": " << boot.Output();
        const std::string log = boot.Output();
        const auto begun = StepsBegun(log);
        ASSERT_FALSE(begun.empty()) << when << ": " << log;
        EXPECT_EQ(begun.front().first, marked) << when;
        EXPECT_EQ(begun.front().second, names[marked]) << when;
        std::string done;
        for (int i = 0; i < marked; ++i) done += (i ? ", " : "") + std::string(names[i]);
        EXPECT_NE(log.find(fmt::format("LevelManager: level {0} resumed at step {1} after {2}", level, marked,
                                       marked == 0 ? "no finished step" : done)),
                  std::string::npos)
            << when << ": " << log;
        EXPECT_EQ(begun.size(), static_cast<size_t>(5 - marked)) << when << ": the level ran from the start again";
        // What the restored steps put on the frame, as the boot's scene had it.
        std::smatch m;
        if (marked > 1) {
            static const std::regex yarn(R"(TuftGun: restored (\d+) yarn pixels along (\d+) paths and (\d+) holder pixels)");
            ASSERT_TRUE(std::regex_search(log, m, yarn)) << when << ": " << log;
            EXPECT_GT(std::stoi(m[1]), 100) << when;
            EXPECT_GT(std::stoi(m[2]), 0) << when;
        }
        if (marked > 2) {
            static const std::regex glue(R"(BrushStep: restored the glue, ([0-9.]+) of the rug)");
            ASSERT_TRUE(std::regex_search(log, m, glue)) << when << ": " << log;
            EXPECT_GE(std::stod(m[1]), 0.65) << when;
        }
        const json after = json::parse(Testing::FileText(data.Path() / "save.json")).at("player_data");
        EXPECT_FALSE(after.contains("ResumeAt")) << when;
        EXPECT_EQ(after.at("Level"), (level + 1) % kLevels) << when << ": the level counted other than once";
        EXPECT_EQ(after.at("MaxLevelUnlocked"), std::min(killed.at("MaxLevelUnlocked").get<int>() + 1, kLevels)) << when;
    }
}

}  // namespace
