/*
 * Boots the game without a window against catalogues in a temporary folder, steps it frame by
 * frame and checks what the director and the intro leave behind. Catalogue edits, stored switches
 * and extra scenes are put in place before the boot, because that is when they are picked up. The
 * boot loads the content and the intro scene; the first frame then runs the director's start
 * (publisher, catalogues, migration of the player record) and the intro's leave (analytics, music,
 * next scene). Tests therefore step at least once before they ask for `GameDirector::Instance()`.
 * Results are read back through the runtime's services, the log and the save file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/assets/VorbisDecoder.h"
#include "engine/audio/SoundManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Publisher.h"
#include "engine/save/SaveStore.h"
#include "game/ContentCheck.h"
#include "game/Game.h"
#include "game/authoring/GameScenes.h"
#include "game/core/CatalogueFixture.h"
#include "game/core/GameContent.h"
#include "game/core/GameDirector.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveAndLoad.h"
#include "game/scenes/IntroSceneManager.h"
#include "game/ui/Notice.h"
#include "support/SceneHarness.h"
#include "support/ShippedContent.h"

using namespace Kesto;
using Engine::LogLevel;
using Engine::SoundTrack;

namespace {

class GameDirectorTest : public ::testing::Test {
protected:
    // Runs before the test body, so a test can still edit the written catalogue before it calls
    // `Boot()`, as the unreadable-catalogue test does.
    void SetUp() override { Testing::WriteTestCatalogue(content.Path()); }
    // Boots the game as the app does, with the fixture catalogue.
    void Boot(const std::string& firstScene = "") {
        // An empty `firstScene` keeps the intro's own next scene, which is the hub, `OrderScene`.
        Kesto::Game::BootOrThrow(h.Runtime(), {content.Path(), firstScene});
    }
    Engine::SoundManager& Sound() { return Engine::SoundManager::Of(h.Runtime()); }
    Engine::Publisher& Publisher() { return Engine::Publisher::Of(h.Runtime()); }
    Engine::SaveStore& Store() { return h.Runtime().Service<Engine::SaveStore>(); }

    // Declared before the harness, so it is destroyed after it: the catalogue folder outlives the
    // runtime that was booted from it.
    Testing::TempDir content;
    Testing::SceneHarness h;
};

}  // namespace

TEST_F(GameDirectorTest, HeadlessBootRunsInOrderAndLoadsTheHub) {
    // Capturing starts before the boot, so the indexes into `Lines()` below count from the boot's
    // very first line.
    Engine::LogCapture log;
    Boot();
    EXPECT_EQ(h.Scenes().CurrentName(), kIntroScene);
    // Nothing of the boot happens before the director's first frame.
    EXPECT_FALSE(log.Contains(LogLevel::Debug, "GameDirector Started!"));
    EXPECT_TRUE(Publisher().Requests().empty());
    EXPECT_TRUE(h.Runtime().GetInputSettings().multiTouchEnabled);

    h.Step();
    GameDirector* d = GameDirector::Instance();
    ASSERT_NE(d, nullptr);
    // Stops the test here if fewer than two lines were logged, since the next checks index into
    // them.
    ASSERT_GE(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "GameDirector Started!");   // first, then the publisher's set-up
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Debug);   // a developer's line, shown with --verbose
    EXPECT_NE(log.Lines()[1].text.find("publisher: set up"), std::string::npos);
    EXPECT_FALSE(h.Runtime().GetInputSettings().multiTouchEnabled);
    // The whole list is compared, so the order (set-up before banner) and the absence of further
    // requests are both checked.
    EXPECT_EQ(Publisher().Requests(), (std::vector<std::string>{"setup", "banner"}));
    EXPECT_TRUE(Publisher().BannerVisible());
    EXPECT_EQ(d->TotalLevels(), 3);
    // One copy of each catalogue: the director hands out the content's own.
    const GameContent& catalogues = GameContent::Of(h.Runtime());
    EXPECT_EQ(d->LevelDetailMasterData(), catalogues.levels);
    EXPECT_EQ(d->RewardItemMasterData(), catalogues.rewards);
    EXPECT_EQ(d->SeAndBgm(), catalogues.sounds);
    EXPECT_EQ(d->LevelDetails()[2].Reward().Type(), Item::Types::ART);
    EXPECT_EQ(d->LevelDetails()[2].Reward().Condition(), 2);
    // Migration: the level-0 gun, scissors and table are owned and in use.
    PlayerData data = PlayerData::Load();
    ASSERT_EQ(data.Inventories.size(), 3u);
    for (const char* type : {"GUN", "SCISSORS", "TABLE"}) {
        ASSERT_NE(data.InUse(type), nullptr) << type;
    }
    // `Index` counts within one type from zero, so the starting table is the second table of the
    // fixture catalogue.
    EXPECT_EQ(data.InUse("TABLE")->Index, 1);
    // Intro leave: game start, sound by the switch, main music, music at 0.5, hub.
    ASSERT_EQ(Engine::Analytics::Of(h.Runtime()).Sent().size(), 1u);
    EXPECT_EQ(Engine::Analytics::Of(h.Runtime()).Sent()[0].name, "game_start");
    EXPECT_FALSE(Sound().IsMuted(SoundTrack::Master));
    EXPECT_FLOAT_EQ(Sound().Volume(SoundTrack::Master), 1.f);
    EXPECT_TRUE(Sound().IsPlaying("main_bgm"));
    EXPECT_FLOAT_EQ(Sound().Volume(SoundTrack::Music), 0.5f);
    EXPECT_EQ(h.Scenes().CurrentName(), "OrderScene");
    // Two loads: the intro, then the hub. A third would mean that a scene was loaded twice.
    EXPECT_EQ(h.Scenes().LoadCount(), 2);

    h.Step();
    EXPECT_NE(h.Scenes().Find("OrderSceneManager"), nullptr);
    EXPECT_EQ(GameDirector::Instance(), d);   // it lives on in the hub
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    h.Step(120);
    EXPECT_TRUE(Sound().IsPlaying("main_bgm"));   // the music loops
}

// A disk that stops taking saves: the player is told once, the record on disk stays the
// last good one, and the next save that works writes everything.
TEST_F(GameDirectorTest, FailingSavesAreShownOnceAndTheNextSaveCatchesUp) {
    Boot();
    h.Step(2);
    ASSERT_EQ(h.Scenes().CurrentName(), "OrderScene");
    // Reads the file itself and not the store, because after a failed save the store already holds
    // a newer balance than the disk does.
    auto onDisk = [&] {
        std::ifstream in(h.DataDir().Path() / "save.json");
        return nlohmann::json::parse(in).at("player_data").at("Balance").get<int>();
    };
    auto notice = [&] { return UI::Notice::Find(h.Runtime()); };
    const int start = onDisk();
    bool full = true;
    // Returning false from the hook makes the save fail before the file is replaced. `full` is
    // captured by reference, so flipping the flag below is enough to break or mend the disk.
    Store().SetBeforeReplaceHook([&] { return !full; });
    // Loads afresh on each call, so the gold adds up in the session's record even while nothing
    // reaches the disk.
    auto earn = [](int gold) {
        PlayerData data = PlayerData::Load();
        data.Balance += gold;
        data.Save(true);
        return data.Balance;
    };

    // With S as the starting balance, the session goes to S+50, S+75, S+80 and S+81, while the
    // file stays at S through the first two, jumps to S+80 when the disk works, and stays there
    // for the last.
    earn(50);
    ASSERT_NE(notice(), nullptr);
    EXPECT_TRUE(notice()->IsShowing());
    EXPECT_EQ(notice()->Text(), GameDirector::kSaveFailedText);
    EXPECT_EQ(onDisk(), start);
    // Long enough for the notice to go away by itself. Without this wait the check after the
    // second failure could not tell an old notice from a new one.
    h.Step(60 * 5);
    EXPECT_FALSE(notice()->IsShowing());
    const int held = earn(25);   // still failing: not shown again
    EXPECT_FALSE(notice()->IsShowing());
    EXPECT_EQ(PlayerData::Load().Balance, held);   // the session plays on with its progress
    EXPECT_EQ(onDisk(), start);

    full = false;
    const int saved = earn(5);   // carries everything the failed saves held
    EXPECT_EQ(onDisk(), saved);
    EXPECT_EQ(saved, held + 5);
    EXPECT_FALSE(notice()->IsShowing());
    // The successful save in between ended the first run of failures, which is why the same
    // message may appear again.
    full = true;
    earn(1);   // a new run of failures is told again
    EXPECT_TRUE(notice()->IsShowing());
    EXPECT_EQ(onDisk(), saved);
}

TEST_F(GameDirectorTest, WithSoundOffTheBootMutesMasterButStartsTheMusic) {
    // Stored before the boot, since the intro sets master by this switch on its way out.
    Store().Save(SaveAndLoad::SOUND, false);
    Boot();
    h.Step();
    EXPECT_TRUE(Sound().IsMuted(SoundTrack::Master));
    // The music is started even though nobody can hear it, so that unmuting master later is enough
    // to bring it back.
    EXPECT_TRUE(Sound().Has("main_bgm"));
    EXPECT_FLOAT_EQ(Sound().Volume(SoundTrack::Music), 0.5f);
    // The gain is what comes out after master: the music track is at 0.5, yet a muted master
    // brings it to 0.
    EXPECT_FLOAT_EQ(Sound().GainOf(Sound().Sounds()[0].voice), 0.f);
}

TEST_F(GameDirectorTest, FirstSceneFlagReplacesTheIntrosNextScene) {
    h.Scenes().Register("Workshop", [](Engine::SceneManager& s) { s.CreateObject("bench"); });
    Boot("Workshop");
    h.Step();
    EXPECT_EQ(h.Scenes().CurrentName(), "Workshop");
    // The intro still ran and created the director; the flag changed just where the intro goes
    // next.
    EXPECT_NE(GameDirector::Instance(), nullptr);
}

TEST_F(GameDirectorTest, DirectorWithoutIntroBootsAndStays) {
    Engine::ContentReader reader(content.Path());
    auto& c = GameContent::Of(h.Runtime());
    // `Boot()` is not used here, so the catalogues are loaded by hand before the director's first
    // frame needs them.
    c.Load(reader);
    h.Build("Lab", [&](Engine::SceneManager& s) {
        auto build = s.Build();
        s.CreateObject("GameDirector")->AddComponent<GameDirector>();
    });
    h.Step(3);
    // Leaving for the hub is the intro's work, not the director's. The same goes for the game
    // start event and the music, which is why both are absent below.
    EXPECT_EQ(h.Scenes().CurrentName(), "Lab");
    EXPECT_EQ(Publisher().Requests(), (std::vector<std::string>{"setup", "banner"}));
    EXPECT_EQ(GameDirector::Instance()->LevelDetails()[0].Reward().Type(), Item::Types::ART);
    // The director's migration loads the player record, and loading creates it when there is none.
    EXPECT_TRUE(Store().KeyExists(PlayerData::kPLAYER_DATA));
    EXPECT_TRUE(Engine::Analytics::Of(h.Runtime()).Sent().empty());
    EXPECT_TRUE(Sound().Sounds().empty());
}

TEST_F(GameDirectorTest, AVideoAdOnShowPausesAndRestoresTheTracksAroundTheCallback) {
    // `sound` is the saved switch, `callback` whether the caller passes one, and `placeholder`
    // whether the publisher is configured so that an advert really goes on show.
    struct Case { bool sound; bool callback; bool placeholder; };
    const Case cases[] = {{true, true, false}, {false, true, false}, {true, false, false}, {false, false, true},
                          {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sound << c.callback << c.placeholder);
        // A runtime for each case, so that a paused track or a configured publisher does not carry
        // over into the next one.
        Testing::SceneHarness run;
        Kesto::Game::BootOrThrow(run.Runtime(), {content.Path(), ""});
        auto& sound = Engine::SoundManager::Of(run.Runtime());
        auto& publisher = Engine::Publisher::Of(run.Runtime());
        run.Step(2);
        if (!c.sound) SaveAndLoad::ToggleSound();
        if (c.placeholder) publisher.Configure({0.5, Engine::ConsentState::NotDetermined});
        int calls = 0;
        bool tracksHeldInCallback = false;
        // Stays empty in the cases without a callback. Calling an empty `std::function` throws, so
        // those cases also check that the director tests it first.
        std::function<void()> cb;
        if (c.callback) cb = [&] {
            ++calls;
            // Notes the state at the moment of the call: the tracks have to be released before the
            // callback runs, because it may start sounds or change scenes.
            tracksHeldInCallback = sound.IsTrackPaused(SoundTrack::Music);
        };
        // Read and not derived from `c.sound`, since the switch was toggled after the boot had
        // already set master.
        const bool mutedBefore = sound.IsMuted(SoundTrack::Master);
        GameDirector::Instance()->ShowVideoAd(cb);
        // An advert on show holds the music and mutes everything; with none the music plays on.
        EXPECT_EQ(sound.IsTrackPaused(SoundTrack::Music), c.placeholder);
        EXPECT_EQ(sound.IsMuted(SoundTrack::Master), c.placeholder || mutedBefore);
        EXPECT_EQ(sound.IsPlaying("main_bgm"), !c.placeholder);
        // The callback does not run inside `ShowVideoAd`, not even when there is no advert; it
        // waits for a later frame.
        EXPECT_EQ(calls, 0);
        run.StepUntil([&] { return publisher.PendingContinuations() == 0; }, 120);
        EXPECT_EQ(calls, c.callback ? 1 : 0);
        EXPECT_FALSE(tracksHeldInCallback);
        // The music track always goes on; master follows the sound switch.
        EXPECT_FALSE(sound.IsTrackPaused(SoundTrack::Music));
        // For {true, true, true} master is muted during the advert and open again here. For
        // {false, true, false} it ends up muted, whatever it was before the call.
        EXPECT_EQ(sound.IsMuted(SoundTrack::Master), !c.sound);
        EXPECT_EQ(sound.IsPlaying("main_bgm"), true);
        // Further frames, to show that the callback is not run a second time.
        run.Step(30);
        EXPECT_EQ(calls, c.callback ? 1 : 0);
        // Turning the sound back on (the settings unmute master) brings the music back.
        if (!c.sound) {
            sound.Unmute(SoundTrack::Master, 1.f);
            EXPECT_GT(sound.GainOf(sound.Sounds()[0].voice), 0.f);
        }
    }
}

TEST_F(GameDirectorTest, DamagedSavesNeverStopTheBoot) {
    struct Case { std::string name; std::string file; };
    const Case cases[] = {
        {"corrupt file", "{\"player_data\": {\"Level\": 2,"},
        {"not json at all", "\x01\x02garbage"},
        {"record with missing members", R"({"player_data": {"Level": 1, "Inventories": [{"Type": "GUN"}]}})"},
        {"record of the wrong shape", R"({"player_data": [1, 2, 3], "new_badges": 5, "sound": "loud"})"},
        {"level past the catalogue", R"({"player_data": {"Level": 99, "MaxLevelUnlocked": 99, "CustomerIndex": -4}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir data;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the runtime opens it.
        std::ofstream(data.Path() / "save.json") << c.file;
        // The data folder is taken from the environment, so it has to be set before the runtime is
        // built.
        setenv("KESTO_DATA_DIR", data.Str().c_str(), 1);
        {
            // The inner scope ends the runtime, and the platform that refers to it, before the
            // variable is set back and the folder is removed.
            Engine::Runtime runtime;
            Engine::HeadlessPlatform platform(runtime);
            Kesto::Game::BootOrThrow(runtime, {content.Path(), ""});
            platform.Run(3);
            EXPECT_EQ(runtime.Scenes().CurrentName(), "OrderScene");
            PlayerData d = PlayerData::Load();
            // A UUID has 32 digits and 4 hyphens. Records that lost their identifier get a new one
            // when it is asked for.
            EXPECT_EQ(d.Uuid().size(), 36u);
            // Holds for the record whose gun lacks `InUse` too: the entry reads as not in use, and
            // the migration equips it.
            EXPECT_TRUE(d.InUse("GUN"));
        }
        // The variable belongs to the whole process, so it is pointed back at the fixture's folder
        // after each case.
        setenv("KESTO_DATA_DIR", h.DataDir().Str().c_str(), 1);
    }
}

TEST_F(GameDirectorTest, UnreadableCatalogueStopsTheBootWithTheFileAndField) {
    // Damages the second level, which the message names as `levels[1]`, counting from zero.
    Testing::EditJson(content.Path() / "Catalogue/levels.json", [](nlohmann::json& j) { j["levels"][1].erase("folder"); });
    Engine::LogCapture log;
    EXPECT_FALSE(Kesto::Game::Boot(h.Runtime(), {content.Path(), ""}));
    const std::string want = "catalogue: " + (content.Path() / "Catalogue/levels.json").generic_string() + ": levels[1].folder: missing";
    EXPECT_TRUE(log.Contains(LogLevel::Error, want));
    // The load fails as a whole: the other catalogues were readable, but the content does not
    // count as loaded, and not even the intro scene is started.
    EXPECT_FALSE(GameContent::Of(h.Runtime()).Loaded());
    EXPECT_EQ(h.Scenes().LoadCount(), 0);
}

// A sound or picture the game can do without costs only itself: one warning naming the file
// and field, silence or a plain colour, and the game starts and plays on; the content check
// still lists both.
TEST(GameContentTest, AnUnreadableSoundOrPictureCostsOnlyItselfWithOneWarning) {
    Testing::TempDir content;
    Testing::CopyShippedContent(content.Path());
    // An Ogg whose comment header claims more than it holds, checksums made right.
    std::vector<unsigned char> ogg;
    {
        std::ifstream in(std::string(KESTO_SOURCE_DIR) + "/tests/fixtures/tone.ogg", std::ios::binary);
        ogg.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // An Ogg page has a 27-byte header whose last byte gives the number of entries in the segment
    // table that follows. The first page holds just the 30-byte Vorbis identification packet with
    // one table entry, 27 + 1 + 30 = 58 bytes, so the comment page starts at 58 and its packet
    // after its own header and table.
    const size_t page = 58, comments = page + 27 + ogg[page + 26];
    // The packet opens with a type byte and the six letters "vorbis", 7 bytes together. The next
    // four are the vendor text's length, which now claims 4294967295 bytes.
    for (size_t i = 0; i < 4; ++i) ogg[comments + 7 + i] = 0xff;
    // The size of the page is its header, its segment table and the sum of the table's entries.
    size_t length = 27 + ogg[page + 26];
    for (size_t i = 0; i < ogg[page + 26]; ++i) length += ogg[page + 27 + i];
    // Without a matching checksum the page could be refused for that alone, and the length check
    // would not be reached.
    const std::uint32_t crc = Engine::VorbisDecoder::PageChecksum(ogg.data() + page, length);
    // Stored with the low byte first at offset 22 of the page: 0x11223344 becomes 44 33 22 11.
    for (size_t i = 0; i < 4; ++i) ogg[page + 22 + i] = static_cast<unsigned char>(crc >> (8 * i));
    std::ofstream(content.Path() / "Sounds/crafted.ogg", std::ios::binary).write(reinterpret_cast<const char*>(ogg.data()), long(ogg.size()));
    // Just the eight-byte PNG signature, with no image data after it.
    Testing::WriteText(content.Path() / "Rewards/broken.png", "\x89PNG\r\n\x1a\n");
    Testing::EditJson(content.Path() / "Catalogue/sounds.json", [](nlohmann::json& j) { j["mainBgm"]["clip"] = "Sounds/crafted.ogg"; });
    Testing::EditJson(content.Path() / "Catalogue/rewards.json", [](nlohmann::json& j) { j["rewards"][1]["thumbnail"] = "Rewards/broken.png"; });

    Testing::SceneHarness h;
    Engine::LogCapture log;
    ASSERT_TRUE(Kesto::Game::Boot(h.Runtime(), {content.Path(), ""}));
    const auto& loaded = GameContent::Of(h.Runtime());
    EXPECT_EQ(loaded.sounds->MainBgm().clip, nullptr);
    // A neighbour in the same catalogue still has its clip, so the damage did not spread.
    EXPECT_NE(loaded.sounds->ButtonSfx().clip, nullptr);
    const Engine::TexturePtr plain = loaded.rewards->Entries()[1].Thumbnail();
    ASSERT_NE(plain, nullptr);
    // The replacement for the picture is one pixel wide, so code that draws a thumbnail gets a
    // usable texture and no null.
    EXPECT_EQ(plain->Width(), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.ContainsPart("sounds.json: mainBgm.clip: cannot read the clip \"Sounds/crafted.ogg\", it stays silent: "));
    EXPECT_TRUE(log.ContainsPart("vendor text runs past"));
    EXPECT_TRUE(log.ContainsPart("rewards.json: rewards[1].thumbnail: cannot read the picture \"Rewards/broken.png\", shown as a plain colour"));
    EXPECT_TRUE(h.StepUntil([&] { return h.Scenes().CurrentName() == "OrderScene"; }, 300));

    const auto report = Kesto::ContentCheck::Run(content.Path());
    // Exactly two also means that the check has nothing to say about the rest of the shipped
    // content.
    ASSERT_EQ(report.problems.size(), 2u);
    EXPECT_NE(report.problems[0].find("rewards[1].thumbnail"), std::string::npos) << report.problems[0];
    EXPECT_NE(report.problems[1].find("mainBgm.clip"), std::string::npos) << report.problems[1];
}
