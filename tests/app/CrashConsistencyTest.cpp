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
    // The kills did not stop the game from getting anywhere: after the last one, a round played
    // to its end counts one more level. (How many rounds ended inside the kill windows depends
    // on the machine's speed, so that is only printed.)
    Testing::GameProcess last(work, {"--headless", "--autoplay", "1", "--data-dir", data.Str()});
    ASSERT_EQ(last.Wait(std::chrono::seconds(600)), 0) << last.Output();
    const int finished = CheckRecord(json::parse(Testing::FileText(data.Path() / "save.json")), completed, "after the kills");
    EXPECT_EQ(finished, completed + 1) << "the round after the kills did not count its level once";
}

// The step lines of a --verbose log, in order: "LevelManager: step 2 (BrushStep) begins ...".
std::vector<std::pair<int, std::string>> StepsBegun(const std::string& log) {
    static const std::regex line(R"(LevelManager: step (\d+) \((\w+)\) begins)");
    std::vector<std::pair<int, std::string>> steps;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        steps.emplace_back(std::stoi((*it)[1]), (*it)[2]);
    return steps;
}

// What the log of the boot after a kill must show when the record says to resume `level` at
// `marked`: straight into that step, the earlier ones done, and the round played out.
void CheckResumedRound(const std::string& log, int level, int marked, const std::string& when) {
    const char* const names[] = {"DrawStep", "TuftStep", "BrushStep", "CutoutStep", "ShaveStep"};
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
}

// The game is killed as soon as a step has begun. A headless round takes a fraction of a
// second, so on a busy machine the kill can land in any later moment: a later step, the
// result, the hub, another level. Each outcome has its own right answer, and every one is
// checked; a kill that came after its step is tried again a few times, so that each step is
// usually resumed from, but never required to be (that would depend on the machine's speed).
TEST(CrashConsistencyTest, KilledInsideEachStepTheNextBootIsBackInThatStepAndFinishesTheRound) {
    const char* const names[] = {"DrawStep", "TuftStep", "BrushStep", "CutoutStep", "ShaveStep"};
    Testing::TempDir work, data;
    const auto patience = std::chrono::seconds(600);   // only for a game that is stuck
#if defined(__SANITIZE_ADDRESS__)
    // Several times slower there: a step in the middle, and the last, whose boot rebuilds all
    // the others.
    const int stepsKilledIn[] = {1, 4};
#else
    const int stepsKilledIn[] = {0, 1, 2, 3, 4};
#endif
    constexpr int kTries = 5;
    int landed = 0, completed = 0;
    for (const int step : stepsKilledIn) {
        for (int attempt = 1; attempt <= kTries; ++attempt) {
            const std::string when = fmt::format("killed in {0} (try {1})", names[step], attempt);
            const std::string saved = Testing::FileText(data.Path() / "save.json");
            const json before = saved.empty() ? json::object() : json::parse(saved).at("player_data");
            const int levelBefore = before.value("Level", 0);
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
                ASSERT_EQ(game.Wait(patience), 128 + SIGKILL) << when;
            }
            const json killed = json::parse(Testing::FileText(data.Path() / "save.json")).at("player_data");
            const int level = killed.at("Level");
            // The record is one of the moments after the line: the same level or a later one,
            // each finished level counted once, never a step before the one that had begun.
            completed = CheckRecord(json{{"player_data", killed}}, completed, when);
            const bool sameLevel = level == levelBefore;
            const bool resumes = killed.contains("ResumeAt");
            int marked = -1;
            if (resumes) {
                marked = killed.at("ResumeAt").at("Step");
                EXPECT_EQ(killed.at("ResumeAt").at("Level"), level) << when;
                if (sameLevel) {
                    EXPECT_GE(marked, step) << when;
                }
            } else {
                // Between levels: a finished level leaves no mark.
                EXPECT_NE(level, levelBefore) << when << ": the level neither finished nor left a mark: " << killed.dump();
            }

            // The next boot plays one round: from the marked step, or from the hub.
            Testing::GameProcess boot(work, {"--headless", "--autoplay", "1", "--verbose", "--data-dir", data.Str()});
            ASSERT_EQ(boot.Wait(patience), 0) << when << ": " << boot.Output();
            const std::string log = boot.Output();
            if (resumes) {
                CheckResumedRound(log, level, marked, when);
            } else {
                EXPECT_EQ(StepsBegun(log).size(), 5u) << when << ": a round from the hub runs every step: " << log;
            }
            const json after = json::parse(Testing::FileText(data.Path() / "save.json")).at("player_data");
            EXPECT_FALSE(after.contains("ResumeAt")) << when;
            EXPECT_EQ(after.at("Level"), (level + 1) % kLevels) << when << ": the level counted other than once";
            EXPECT_EQ(after.at("MaxLevelUnlocked"), std::min(killed.at("MaxLevelUnlocked").get<int>() + 1, kLevels)) << when;
            completed = CheckRecord(json{{"player_data", after}}, completed, when);
            if (::testing::Test::HasFatalFailure()) return;
            if (sameLevel && marked == step) {
                ++landed;
                break;
            }
        }
    }
    std::printf("crash consistency: %d of %zu kills landed inside their step\n", landed, std::size(stepsKilledIn));
}

}  // namespace
