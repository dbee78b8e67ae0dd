/*
 * These tests run the analytics and publisher objects on a scene harness with its own data folder,
 * then read the written file back as JSON lines. Each event is checked twice: in the file, and
 * through the in-memory record, which also counts events that could not be written. The publisher
 * tests step frames by hand and note the frame in which a continuation ran, so the order of
 * asking, stepping and checking matters. Some publisher calls end up as analytics events, so both
 * halves share the same file reader.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Publisher.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

// An ordered_json keeps its keys in file order, so a later dump() can be compared with the exact
// text. A line that is not valid JSON throws and fails the test; a file that cannot be opened
// gives an empty list.
std::vector<nlohmann::ordered_json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

}  // namespace

TEST(AnalyticsTest, EachEventIsOneJsonLineWithParamsInOrderAndLocalTime) {
    Testing::SceneHarness h;
    // The clock is set by hand so the time field is a fixed text: month 5 and day 4 come out as
    // 05-04, with no zone suffix.
    h.Runtime().GetClock().Set({2026, 5, 4, 10, 11, 12});
    auto& a = Analytics::Of(h.Runtime());
    EXPECT_EQ(a.FilePath(), h.DataDir().Path() / "analytics.jsonl");
    a.GameStart();
    a.LevelStart(3);
    // These keys are deliberately not in alphabetical order: a sorting JSON object would put
    // cur_lv before step_index, and the dump below would then differ.
    a.Custom("STEP_BEGINS", {{"step_index", 1}, {"cur_lv", 4}, {"uuid", std::string("abc")}});
    auto lines = Lines(a.FilePath());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].dump(), R"({"event":"game_start","params":{},"time":"2026-05-04T10:11:12"})");
    EXPECT_EQ(lines[1]["params"]["level_index"], 3);
    EXPECT_EQ(lines[2].dump(),
              R"({"event":"STEP_BEGINS","params":{"step_index":1,"cur_lv":4,"uuid":"abc"},"time":"2026-05-04T10:11:12"})");
    EXPECT_EQ(a.Sent().size(), 3u);
}

// Round after round the file would grow for ever; it is moved aside at the bound instead.
TEST(AnalyticsTest, TheFileIsRotatedAtItsBoundKeepingOneOldFile) {
    Testing::SceneHarness h;
    auto& a = Analytics::Of(h.Runtime());
    EXPECT_EQ(a.RotateBytes(), Analytics::kDefaultRotateBytes);
    // One of these events takes about 130 bytes with its newline, so at most seven fit in 1000.
    // The 200 rounds below therefore need at least 28 rotations.
    a.SetRotateBytes(1000);
    const auto old = h.DataDir().Path() / Analytics::kOldFileName;
    int written = 0;
    for (int round = 0; round < 200; ++round) {
        a.Custom("STEP_BEGINS", {{"step_index", round}, {"uuid", std::string(40, 'u')}});
        ++written;
        // The size is checked after every event, so the move aside has to come before the line
        // that would cross the bound, not after it.
        EXPECT_LE(std::filesystem::file_size(a.FilePath()), 1000u) << round;
    }
    ASSERT_TRUE(std::filesystem::exists(old));
    EXPECT_LE(std::filesystem::file_size(old), 1000u);
    // The newest events are all there, in order, across the two files.
    auto older = Lines(old), newer = Lines(a.FilePath());
    ASSERT_FALSE(newer.empty());
    EXPECT_EQ(newer.back()["params"]["step_index"], written - 1);
    // The last step_index of the old file and the first of the new one must be neighbours: no
    // event may be lost or written twice where the file was changed.
    EXPECT_EQ(older.back()["params"]["step_index"].get<int>() + 1, newer.front()["params"]["step_index"].get<int>());
}

TEST(AnalyticsTest, UnwritableFolderCostsOneWarning) {
    Testing::SceneHarness h;
    auto blocker = h.DataDir().Path() / "file";
    // The temporary stream closes at the end of the statement, so the file exists before it is
    // used as a parent folder. A path beneath a regular file cannot be created even by root, which
    // a folder without permissions would not guarantee.
    std::ofstream(blocker) << "x";
    auto& a = Analytics::Of(h.Runtime());
    a.SetFolder(blocker / "sub");
    // Capturing starts after the setup, so the count covers only what the two events log.
    LogCapture log;
    a.GameStart();
    a.GameStart();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // The in-memory record holds both events although neither reached a file.
    EXPECT_EQ(a.Sent().size(), 2u);
}

// Someone else's thing where the file belongs: never written through, never waited on
// (a FIFO with no reader held the game at its start), one warning for all the events lost.
TEST(AnalyticsTest, ALinkAFifoOrAFolderInPlaceOfTheFileCostsOneWarningAndNeverBlocks) {
    // The plant function puts the obstacle at the first path; only the link case uses the second
    // one, as the file it points to. The last field is the reason expected in the warning.
    struct Case { const char* name; std::function<void(const std::filesystem::path& at, const std::filesystem::path& target)> plant; const char* says; };
    const Case cases[] = {
        {"a link", [](const auto& at, const auto& target) { std::filesystem::create_symlink(target, at); },
         "is a symbolic link, not a file"},
        {"a FIFO", [](const auto& at, const auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }, "is not a regular file"},
        {"a folder", [](const auto& at, const auto&) { std::filesystem::create_directory(at); }, "is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::SceneHarness h;
        Testing::TempDir elsewhere;
        const auto target = elsewhere.Path() / "theirs.txt";
        std::ofstream(target) << "theirs\n";
        auto& a = Analytics::Of(h.Runtime());
        // The obstacle goes in after the path is known but before the first event. Creating a
        // link, FIFO or folder fails if something already has that name, so this also needs
        // getting the analytics object to leave the file uncreated.
        c.plant(a.FilePath(), target);
        LogCapture log;
        a.GameStart();
        a.LevelStart(1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.ContainsPart("analytics: cannot write " + a.FilePath().string() + " (" + c.says + "); events are dropped"));
        EXPECT_EQ(a.Sent().size(), 2u);
        std::ifstream in(target);
        // The linked file still holds its own text, so the events did not go through the link.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs\n");
    }
}

// Moving the file aside at its bound fails while a folder holds the old file's name: that is
// said once, and the file stays within its bound (the events are dropped) until it can.
TEST(AnalyticsTest, ARotationThatCannotRotateSaysSoAndStopsGrowingTheFile) {
    Testing::SceneHarness h;
    auto& a = Analytics::Of(h.Runtime());
    a.SetRotateBytes(1000);
    const auto old = h.DataDir().Path() / Analytics::kOldFileName;
    // The inner folder keeps the old file's name occupied: a plain remove deletes an empty folder
    // but fails on one with something in it.
    std::filesystem::create_directories(old / "inside");
    LogCapture log;
    // At most seven events fit, so more than ninety rounds meet the blocked rotation, yet one
    // warning is expected for them all.
    for (int round = 0; round < 100; ++round) {
        a.Custom("STEP_BEGINS", {{"step_index", round}, {"uuid", std::string(40, 'u')}});
        EXPECT_LE(std::filesystem::file_size(a.FilePath()), 1000u) << round;
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsPart("analytics: cannot move " + a.FilePath().string() + " aside to " + old.string() + " ("))
        << (log.Lines().empty() ? "" : log.Lines().back().text);

    // Once the way is clear the file rotates again and the newest event is written.
    std::filesystem::remove_all(old);
    // This one event triggers the delayed rotation: the full file becomes the old one, and the new
    // file starts with step_index 100 alone. Nothing has to be reset first.
    a.Custom("STEP_BEGINS", {{"step_index", 100}, {"uuid", std::string(40, 'u')}});
    EXPECT_TRUE(std::filesystem::is_regular_file(old));
    auto lines = Lines(a.FilePath());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["params"]["step_index"], 100);

    // A link in the old file's place is replaced, not followed.
    Testing::TempDir elsewhere;
    const auto target = elsewhere.Path() / "theirs.txt";
    std::ofstream(target) << "theirs\n";
    std::filesystem::remove(old);
    std::filesystem::create_symlink(target, old);
    // Thirty more events fill the file several times over, so a rotation onto the link is certain
    // to happen.
    for (int round = 0; round < 30; ++round) a.Custom("STEP_BEGINS", {{"step_index", round}, {"uuid", std::string(40, 'u')}});
    // symlink_status looks at the entry itself. Asking is_regular_file about the path directly
    // would follow a link to theirs.txt and pass even if the link were still there.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(old)));
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "theirs\n");
}

TEST(PublisherTest, ContinuationRunsOnceFromALaterFrame) {
    struct Case { double placeholder; int framesUntilRun; bool shows; };
    // A placeholder of 0.5 seconds lasts 30 frames at 60 a second; one of 0 seconds still puts the
    // continuation off by a frame.
    const Case cases[] = {{0.0, 1, false}, {0.5, 30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placeholder);
        Testing::SceneHarness h;
        auto& p = Publisher::Of(h.Runtime());
        p.Configure({c.placeholder, ConsentState::NotDetermined});
        // One frame is stepped before asking, so the request is made at frame count 1 and the
        // continuation is due at frame 2 or 31.
        h.Step();
        int runs = 0;
        long ranAt = -1;
        p.ShowInterstitial("unspecified", [&] {
            ++runs;
            ranAt = h.Runtime().FrameCount();
            EXPECT_EQ(h.Runtime().Phase(), FramePhase::Routines);
        });
        EXPECT_EQ(runs, 0);   // never inside the asking call
        EXPECT_EQ(p.InterstitialShowing(), c.shows);
        // Sixty frames go well past the longer case, which leaves room for a wrong second run to
        // show up in the count.
        h.Step(60);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(ranAt, 1 + c.framesUntilRun);
        EXPECT_FALSE(p.InterstitialShowing());
        EXPECT_EQ(p.InterstitialsShown(), c.shows ? 1 : 0);
    }
}

TEST(PublisherTest, AdvertAskedFromAContinuationWaitsForTheNextFrame) {
    Testing::SceneHarness h;
    auto& p = Publisher::Of(h.Runtime());
    std::vector<long> frames;
    // Asked at frame 0, the first continuation runs in frame 1. The request it makes there must
    // wait for frame 2 and not be run in the same pass, or the list would be 1, 1.
    p.ShowInterstitial("a", [&] {
        frames.push_back(h.Runtime().FrameCount());
        p.ShowInterstitial("b", [&] { frames.push_back(h.Runtime().FrameCount()); });
    });
    p.ShowInterstitial("c", nullptr);   // no continuation is fine
    h.Step(3);
    EXPECT_EQ(frames, (std::vector<long>{1, 2}));
    // The request without a continuation counts too, and it leaves nothing pending.
    EXPECT_EQ(p.InterstitialRequests(), 3);
    EXPECT_EQ(p.PendingContinuations(), 0u);
}

TEST(PublisherTest, ProgressionEventsGoToTheAnalyticsFile) {
    Testing::SceneHarness h;
    auto& p = Publisher::Of(h.Runtime());
    p.MissionStarted(1, {{"cur_lv", 1}, {"max_lv_cleared", 1}});
    p.MissionComplete({{"timezone", std::string("UTC")}});
    auto lines = Lines(Analytics::Of(h.Runtime()).FilePath());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "mission_started");
    // The mission number comes first, ahead of the caller's own parameters in their given order.
    EXPECT_EQ(lines[0]["params"].dump(), R"({"mission":1,"cur_lv":1,"max_lv_cleared":1})");
    EXPECT_EQ(lines[1]["event"], "mission_complete");
    EXPECT_EQ(lines[1]["params"]["timezone"], "UTC");
}

TEST(PublisherTest, ConsentStateComesFromTheSetting) {
    setenv("KESTO_CONSENT_STATE", "2", 1);
    setenv("KESTO_PLACEHOLDER_ADS", "0.25", 1);
    Testing::SceneHarness h;
    auto& p = Publisher::Of(h.Runtime());
    // The variables are cleared once the publisher exists, and the checks below still see their
    // values: they are not looked up again at each query. Clearing them also lets the second
    // harness show the default.
    unsetenv("KESTO_CONSENT_STATE");
    unsetenv("KESTO_PLACEHOLDER_ADS");
    EXPECT_EQ(p.Consent(), ConsentState::Obtained);
    EXPECT_DOUBLE_EQ(p.Settings().placeholderInterstitialSeconds, 0.25);
    Testing::SceneHarness fresh;
    EXPECT_EQ(Publisher::Of(fresh.Runtime()).Consent(), ConsentState::NotDetermined);
}
