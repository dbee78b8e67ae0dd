#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetLoader.h"
#include "engine/audio/SoundManager.h"
#include "engine/assets/ContentReader.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/save/SaveStore.h"
#include "game/Game.h"
#include "game/core/Autoplayer.h"
#include "game/core/GameContent.h"
#include "game/core/PlayerData.h"
#include "game/core/PlayerRecord.h"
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
    Engine::LogCapture log;
    Kesto::Game::BootOrThrow(h.Runtime());
    Engine::LocalNotifications::Of(h.Runtime()).SetNotifier("");
    Kesto::Autoplayer* player = Kesto::Autoplayer::Start(h.Scenes(), 3);
    ASSERT_TRUE(h.StepUntil([&] { return h.Runtime().QuitRequested(); }, 60 * 60 * 5));
    EXPECT_EQ(player->CompletedCycles(), 3);
    EXPECT_EQ(h.Scenes().CurrentName(), "OrderScene");
    // Only the record's own writes changed it: it was parsed once, at the boot.
    int reads = 0;
    for (const Engine::LogLine& line : log.Lines()) reads += line.text == Kesto::PlayerRecord::kReadLine;
    EXPECT_EQ(reads, 1);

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
                if (step >= 0) { EXPECT_EQ(Int(sent[i], "step_index"), step + 1); }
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

namespace {

using nlohmann::json;

std::vector<json> AnalyticsLines(const std::filesystem::path& folder) {
    std::vector<json> out;
    std::ifstream in(folder / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(json::parse(line));
    return out;
}

json Record(const std::filesystem::path& folder) {
    std::ifstream in(folder / "save.json");
    return json::parse(in).at("player_data");
}

// One cycle's events as the game writes them, from its level start on: mission started and
// level start for the record's level, the steps begun and ended in order (the last one's end
// is not sent), then mission complete and level complete for the same level.
void CheckCycleEvents(const std::vector<json>& events, size_t& at, int level, int maxUnlocked, const std::string& uuid,
                      const std::string& cycle) {
    auto next = [&](const char* name) -> const json& {
        static const json none = json::object();
        if (at >= events.size()) {
            ADD_FAILURE() << cycle << ": no \"" << name << "\" event";
            return none;
        }
        const json& e = events[at++];
        EXPECT_EQ(e.at("event"), name) << cycle << ": event " << at - 1 << " " << e.dump();
        return e.contains("params") ? e.at("params") : none;
    };
    const json& started = next("mission_started");
    EXPECT_EQ(started.value("mission", -1), level + 1) << cycle;
    EXPECT_EQ(started.value("cur_lv", -1), level + 1) << cycle;
    EXPECT_EQ(started.value("max_lv_cleared", -1), maxUnlocked) << cycle;
    EXPECT_EQ(started.value("uuid", ""), uuid) << cycle;
    EXPECT_EQ(next("level_start").value("level_index", -1), level) << cycle;
    const json& first = next("STEP_BEGINS");
    int step = first.value("step_index", -1);
    EXPECT_GE(step, 0) << cycle;
    EXPECT_EQ(first.value("cur_lv", -1), level + 1) << cycle;
    EXPECT_EQ(first.value("max_lv_cleared", -1), maxUnlocked) << cycle;
    EXPECT_EQ(first.value("uuid", ""), uuid) << cycle;
    while (at < events.size() && events[at].at("event") == "STEP_ENDS") {
        EXPECT_EQ(next("STEP_ENDS").value("step_index", -1), step) << cycle;
        EXPECT_EQ(next("STEP_BEGINS").value("step_index", -1), step + 1) << cycle;
        ++step;
    }
    const json& complete = next("mission_complete");
    EXPECT_TRUE(complete.contains("datetime") && complete.contains("timezone")) << cycle << complete.dump();
    EXPECT_EQ(next("level_complete").value("level_index", -1), level) << cycle;
}

}  // namespace

// Three rounds from a fresh record: after each the record on disk has moved on by one level
// and one customer, keeps its identifier and never lists an item twice; the analytics file
// holds each round's events in order with the values of that round.
TEST(AutoplayTest, ThreeCyclesFromAFreshRecordCheckedEventByEvent) {
    Testing::SceneHarness h;
    Kesto::Game::BootOrThrow(h.Runtime());
    Kesto::Autoplayer* player = Kesto::Autoplayer::Start(h.Scenes(), 3);
    const auto& folder = h.DataDir().Path();
    std::vector<json> records;
    int seen = 0;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            if (player->CompletedCycles() > seen) {
                ++seen;
                records.push_back(Record(folder));
            }
            return h.Runtime().QuitRequested();
        },
        60 * 60 * 60));
    ASSERT_EQ(records.size(), 3u);
    const std::string uuid = records[0].at("Guid");
    EXPECT_EQ(uuid.size(), 36u);
    for (int n = 1; n <= 3; ++n) {
        const json& r = records[size_t(n - 1)];
        SCOPED_TRACE("after cycle " + std::to_string(n));
        EXPECT_EQ(r.at("Level"), n);
        EXPECT_EQ(r.at("MaxLevelUnlocked"), n + 1);
        EXPECT_EQ(r.at("CustomerIndex"), n);
        EXPECT_EQ(r.at("Guid"), uuid);
        EXPECT_GE(r.at("Balance").get<int>(), 0);
        std::set<std::pair<int, std::string>> items;
        for (const json& e : r.at("Inventories"))
            EXPECT_TRUE(items.insert({e.at("Index").get<int>(), e.at("Type").get<std::string>()}).second) << e.dump();
    }

    const auto events = AnalyticsLines(folder);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].at("event"), "game_start");
    size_t at = 1;
    for (int n = 0; n < 3; ++n) CheckCycleEvents(events, at, n, n + 1, uuid, "cycle " + std::to_string(n + 1));
    EXPECT_EQ(at, events.size()) << "events after the third round: " << (at < events.size() ? events[at].dump() : "");
}

// From the second last level three rounds play the catalogue's last two levels and wrap to
// its first: the level index starts over, the levels unlocked stop at the catalogue's size,
// the customer keeps turning.
TEST(AutoplayTest, RoundsPastTheLastLevelWrapTheCatalogue) {
    Testing::SceneHarness h;
    Engine::ContentReader reader(Engine::ContentReader::DefaultRoot());
    const int levels = static_cast<int>(Kesto::GameContent::ReadLevels(reader)->Entries().size());
    ASSERT_GE(levels, 2);
    Kesto::PlayerData data = Kesto::PlayerData::Load();
    data.Level = levels - 2;
    data.MaxLevelUnlocked = levels - 1;
    data.CustomerIndex = 4;
    data.Save(false);
    Kesto::Game::BootOrThrow(h.Runtime());
    Kesto::Autoplayer* player = Kesto::Autoplayer::Start(h.Scenes(), 3);
    ASSERT_TRUE(h.StepUntil([&] { return h.Runtime().QuitRequested(); }, 60 * 60 * 60));
    EXPECT_EQ(player->CompletedCycles(), 3);
    const json r = Record(h.DataDir().Path());
    EXPECT_EQ(r.at("Level"), 1);
    EXPECT_EQ(r.at("MaxLevelUnlocked"), levels);
    EXPECT_EQ(r.at("CustomerIndex"), (4 + 3) % 6);
    const auto events = AnalyticsLines(h.DataDir().Path());
    std::vector<int> completed;
    for (const json& e : events)
        if (e.at("event") == "level_complete") completed.push_back(e.at("params").at("level_index"));
    EXPECT_EQ(completed, (std::vector<int>{levels - 2, levels - 1, 0}));
}

namespace {

// Resident memory of this process in bytes.
long ResidentBytes() {
    std::ifstream in("/proc/self/statm");
    long total = 0, resident = 0;
    in >> total >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// Bytes the allocator has handed out and not had back (small blocks and mapped ones).
size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

}  // namespace

// Once every level has been played, twenty-five more rounds keep to the same memory: nothing
// grows with play. Two caches fill as new levels are played and stop at the catalogue's size:
// the decoded pictures (up to their budget, 16 MB by default) and the parsed level templates.
// Here they hold only the level in play. What each level's first round leaves for the rest of
// the run (some 65 KB a level) stops once the catalogue has wrapped, so the first mark is taken
// then and any other growth shows; headless, without a draw list, the heap is small enough for
// that to matter. (Under the sanitizers
// freed memory is held back on purpose: no figure there.)
TEST(AutoplayTest, MemoryAfterTwentyFiveMoreCyclesIsWithinTenPercent) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer keeps freed memory in quarantine";
#endif
    Testing::SceneHarness h;
    Engine::ContentReader reader(Engine::ContentReader::DefaultRoot());
    const int first = static_cast<int>(Kesto::GameContent::ReadLevels(reader)->Entries().size()) + 1;
    const int last = first + 25;
    Kesto::Game::BootOrThrow(h.Runtime());
    Engine::AssetLoader::Of(h.Runtime()).Content().SetPictureBudget(0);
    Kesto::Autoplayer* player = Kesto::Autoplayer::Start(h.Scenes(), last);
    long atFirst = 0;
    size_t heapAtFirst = 0;
    int rounds = 0;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            if (player->CompletedCycles() != rounds) {
                rounds = player->CompletedCycles();
                Engine::AssetLoader::Of(h.Runtime()).ClearCache();
            }
            if (player->CompletedCycles() == first && atFirst == 0) {
                atFirst = ResidentBytes();
                heapAtFirst = HeapInUse();
            }
            return h.Runtime().QuitRequested();
        },
        60 * 60 * 60 * 20));
    const long atLast = ResidentBytes();
    const size_t heapAtLast = HeapInUse();
    ASSERT_EQ(player->CompletedCycles(), last);
    std::printf("memory: resident %.1f MB after %d cycles, %.1f MB after %d (%+.1f %%); heap in use %.1f MB, %.1f MB\n",
                atFirst / 1048576.0, first, atLast / 1048576.0, last, 100.0 * (atLast - atFirst) / atFirst,
                heapAtFirst / 1048576.0, heapAtLast / 1048576.0);
    // What the process holds live; the resident size also counts what the allocator keeps
    // around after frees, which comes and goes by a few megabytes from run to run.
    EXPECT_LE(heapAtLast, heapAtFirst + heapAtFirst / 10);
}

namespace {

// The one piece of music playing, audibly, or nothing: its gain, 0 when held, muted or gone.
float MusicGain(Engine::SoundManager& sound) {
    for (const auto& s : sound.Sounds())
        if (s.options.id == "bgm") return sound.IsPlaying("bgm") ? sound.GainOf(s.voice) : 0.f;
    return 0.f;
}

}  // namespace

// A whole round played by the autoplayer: once the hub's music has come up, some piece of
// music is heard in every frame: through the steps of the level and every change of scene.
TEST(AutoplayTest, TheMusicNeverDropsOutThroughARound) {
    Testing::SceneHarness h;
    Kesto::Game::BootOrThrow(h.Runtime());
    auto& sound = Engine::SoundManager::Of(h.Runtime());
    Kesto::Autoplayer::Start(h.Scenes(), 1);
    ASSERT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == "OrderScene" && MusicGain(sound) > 0.05f; }, 600));
    int silent = 0, frames = 0;
    std::set<std::string> scenes;
    std::string firstSilence;
    ASSERT_TRUE(h.StepUntil([&] {
        ++frames;
        scenes.insert(h.Scenes().CurrentName());
        // A hand-over fades one piece out as the next fades in: the two together never fall
        // below what the fade's middle leaves.
        float heard = 0.f;
        for (const auto& s : sound.Sounds())
            if (s.options.track == Engine::SoundTrack::Music && !s.paused && !s.stopped) heard += sound.GainOf(s.voice);
        if (sound.IsTrackPaused(Engine::SoundTrack::Music) || sound.IsTrackPaused(Engine::SoundTrack::Master)) heard = 0.f;
        if (heard < 0.05f && silent++ == 0) firstSilence = h.Scenes().CurrentName() + " at frame " + std::to_string(frames);
        return h.Runtime().QuitRequested();
    }, 60 * 60 * 3));
    EXPECT_EQ(silent, 0) << "first silent in " << firstSilence;
    EXPECT_TRUE(scenes.count("MainGame") && scenes.count("ResultScene")) << scenes.size();
}
