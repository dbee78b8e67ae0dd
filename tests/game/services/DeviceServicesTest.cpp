/*
 * Drives the settings, sound, haptic and analytics code through a scene harness and reads each
 * effect back from the engine service behind it: the save store, the sound list, the played
 * haptics or the analytics file. The fixture writes a test catalogue, loads it and pins the clock
 * before a test body runs, so clips, gains and time stamps are known values. The calls under test
 * take no runtime argument, yet what they do must show up in the harness's own services. Sound and
 * vibration settings change what later calls do, so the order of the toggles inside a test
 * matters.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/SoundManager.h"
#include "engine/bus/MessageBus.h"
#include "engine/fx/Haptics.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Publisher.h"
#include "engine/save/SaveStore.h"
#include "game/core/CatalogueFixture.h"
#include "game/core/Events.h"
#include "game/core/GameContent.h"
#include "game/core/PlayerData.h"
#include "game/core/SaveAndLoad.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SoundAndHapticManager.h"
#include "support/SceneHarness.h"

using namespace Kesto;
using nlohmann::ordered_json;

namespace {

// Each line must be a complete JSON document: a blank or cut-off line makes parse throw and fails
// the test. A file that can't be opened gives an empty list. ordered_json keeps the keys as
// written, which lets a caller compare dump() with plain text.
std::vector<ordered_json> Lines(const std::filesystem::path& file) {
    std::vector<ordered_json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(ordered_json::parse(line));
    return out;
}

// Members are initialised in declaration order, so the harness must stay above the references that
// are taken from its runtime.
class DeviceServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The catalogue has to be on disk before the reader below loads it from the same folder.
        Testing::WriteTestCatalogue(content.Path());
        Engine::ContentReader reader(content.Path());
        GameContent::Of(h.Runtime()).Load(reader);
        // The analytics test expects this very time, unshifted, in its lines, and the zone by name
        // in mission_complete.
        h.Runtime().GetClock().Set({2026, 5, 4, 10, 11, 12}, "Europe/Helsinki");
    }
    Testing::TempDir content;
    Testing::SceneHarness h;
    Engine::SaveStore& store = h.Runtime().Service<Engine::SaveStore>();
    Engine::SoundManager& sound = Engine::SoundManager::Of(h.Runtime());
    Engine::Haptics& haptics = Engine::Haptics::Of(h.Runtime());
    // A function and not a reference member like those above: members are bound before SetUp has
    // loaded the sounds it dereferences.
    const MasterData::SeAndBgmMasterData& Table() { return *GameContent::Of(h.Runtime()).sounds; }
};

}  // namespace

TEST_F(DeviceServicesTest, SettingsDefaultWithoutStoringAndToggle) {
    EXPECT_TRUE(SaveAndLoad::HasSound());
    EXPECT_TRUE(SaveAndLoad::ShouldVibrate());
    EXPECT_EQ(SaveAndLoad::GetNotificationId(), -1);
    // Reading a setting must hand out its default without writing it, so none of these keys may
    // exist yet.
    for (const char* key : {SaveAndLoad::SOUND, SaveAndLoad::VIBRATION, SaveAndLoad::DAY_ONE_BONUS_REMINDER})
        EXPECT_FALSE(store.KeyExists(key)) << key;
    struct Case { bool (*toggle)(); bool (*read)(); const char* key; };
    const Case cases[] = {{SaveAndLoad::ToggleSound, SaveAndLoad::HasSound, "sound"},
                          {SaveAndLoad::ToggleVibration, SaveAndLoad::ShouldVibrate, "vibration"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A toggle returns the new value. From the default true the first call gives and stores
        // false, the second true, both as JSON booleans.
        EXPECT_FALSE(c.toggle());
        EXPECT_EQ(store.LoadJson(c.key), nlohmann::json(false));
        EXPECT_FALSE(c.read());
        EXPECT_TRUE(c.toggle());
        EXPECT_EQ(store.LoadJson(c.key), nlohmann::json(true));
    }
    SaveAndLoad::SetNotificationId(42);
    EXPECT_EQ(SaveAndLoad::GetNotificationId(), 42);
}

TEST_F(DeviceServicesTest, ButtonTapClicksAndTicksOnlyWhenVibrationIsOn) {
    SoundAndHapticManager::OnButtonTapped();
    ASSERT_EQ(sound.Sounds().size(), 1u);
    EXPECT_EQ(sound.Sounds()[0].clip, "buttonSfx");
    EXPECT_EQ(haptics.Played(), (std::vector<std::string>{"RigidImpact"}));
    // With vibration off the second tap still adds its click, making two sounds, while the haptics
    // stay at one.
    SaveAndLoad::ToggleVibration();
    SoundAndHapticManager::OnButtonTapped();
    EXPECT_EQ(sound.Sounds().size(), 2u);
    EXPECT_EQ(haptics.Played().size(), 1u);
    // The switch holds for a direct call too, not just for the button tap.
    SoundAndHapticManager::Vibrate("Failure");
    EXPECT_EQ(haptics.Played().size(), 1u);
    SaveAndLoad::ToggleVibration();
    SoundAndHapticManager::Vibrate("Warning");
    EXPECT_EQ(haptics.Played().back(), "Warning");
}

TEST_F(DeviceServicesTest, SoundSettingsAreControlledByTheirIdentifier) {
    SaveAndLoad::ToggleSound();   // sound is never gated by the switch
    SoundAndHapticManager::Play(Table().ShaverSfx());
    EXPECT_TRUE(sound.IsPlaying("shaver"));
    SoundAndHapticManager::Pause(Table().ShaverSfx());
    EXPECT_FALSE(sound.IsPlaying("shaver"));
    SoundAndHapticManager::Resume(Table().ShaverSfx());
    EXPECT_TRUE(sound.IsPlaying("shaver"));
    SoundAndHapticManager::Stop(Table().ShaverSfx());
    // Stop ends the playing but keeps the sound under its identifier; Free is what removes it.
    EXPECT_TRUE(sound.Has("shaver"));
    EXPECT_FALSE(sound.IsPlaying("shaver"));
    SoundAndHapticManager::Free(Table().ShaverSfx());
    EXPECT_FALSE(sound.Has("shaver"));
    // The sound itself is gone after Free, so its clip, loop and gain are read from the first call
    // the backend recorded.
    const auto& start = sound.NullBackend()->Calls().front();
    EXPECT_EQ(start.clip, "shaverSfx");
    EXPECT_TRUE(start.loop);
    EXPECT_FLOAT_EQ(start.gain, 0.7f);
}

TEST_F(DeviceServicesTest, AnalyticsLinesCarryTheListedKeysAndValues) {
    AnalyticsManager::OnGameStart();
    AnalyticsManager::OnLevelBegins(0);
    // The third argument counts levels from 0 and is written from 1: 0 becomes cur_lv 1 here, and
    // 4 becomes 5 in the next call. The level events around them write their index as it is given.
    AnalyticsManager::OnStepBegins("id-1", 1, 0, 1);
    AnalyticsManager::OnStepEnds("id-1", 1, 4, 5);
    AnalyticsManager::OnLevelCompletes(11);
    AnalyticsManager::OnUserClickedNotification("m7");
    PlayerData fresh = PlayerData::Load();
    ProgressionEvents::MissionStarted(fresh);
    ProgressionEvents::MissionComplete();
    const auto lines = Lines(Engine::Analytics::Of(h.Runtime()).FilePath());
    const char* t = "2026-05-04T10:11:12";
    // Compared as text, so the order of the keys counts as well as their values. The player's Guid
    // isn't known beforehand and is spliced in between two literals.
    const std::vector<std::string> want = {
        R"({"event":"game_start","params":{},"time":"2026-05-04T10:11:12"})",
        R"({"event":"level_start","params":{"level_index":0},"time":"2026-05-04T10:11:12"})",
        R"({"event":"STEP_BEGINS","params":{"step_index":1,"cur_lv":1,"max_lv_cleared":1,"datetime":"2026-05-04T10:11:12","uuid":"id-1"},"time":"2026-05-04T10:11:12"})",
        R"({"event":"STEP_ENDS","params":{"step_index":1,"cur_lv":5,"max_lv_cleared":5,"datetime":"2026-05-04T10:11:12","uuid":"id-1"},"time":"2026-05-04T10:11:12"})",
        R"({"event":"level_complete","params":{"level_index":11},"time":"2026-05-04T10:11:12"})",
        R"({"event":"push_notification_click","params":{"message_id":"m7"},"time":"2026-05-04T10:11:12"})",
        R"({"event":"mission_started","params":{"mission":1,"cur_lv":1,"max_lv_cleared":1,"datetime":"2026-05-04T10:11:12","uuid":")" +
            fresh.Guid + R"("},"time":"2026-05-04T10:11:12"})",
        R"({"event":"mission_complete","params":{"datetime":"2026-05-04T10:11:12","timezone":"Europe/Helsinki"},"time":"2026-05-04T10:11:12"})",
    };
    // Must stop the test on a mismatch, since the loop below indexes both lists by the same i.
    ASSERT_EQ(lines.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lines[i].dump(), want[i]) << t;
}

TEST_F(DeviceServicesTest, ColourSymbolsAreOffUntilSwitchedOnAndSurviveTheSave) {
    EXPECT_FALSE(SaveAndLoad::HasColourSymbols());
    EXPECT_FALSE(store.KeyExists(SaveAndLoad::COLOUR_SYMBOLS));
    std::vector<int> heard;
    auto listening = Engine::MessageBus::Of(h.Runtime()).Listen(Events::COLOUR_SYMBOLS_CHANGED,
                                                                [&](Engine::Message& m) { heard.push_back(m.Int(-1)); });
    EXPECT_TRUE(SaveAndLoad::ToggleColourSymbols());
    EXPECT_EQ(heard, std::vector<int>{1});   // at once, not at the next update
    EXPECT_TRUE(SaveAndLoad::HasColourSymbols());
    // Beside the other settings in the one save file, read back by a store of its own.
    EXPECT_TRUE(Engine::SaveStore(store.Folder()).Load<bool>("colour_symbols", false));
    EXPECT_FALSE(SaveAndLoad::ToggleColourSymbols());
    EXPECT_EQ(heard, (std::vector<int>{1, 0}));
    // Switching off stores false instead of removing the key, and a second store on the same
    // folder sees it.
    EXPECT_EQ(Engine::SaveStore(store.Folder()).LoadJson("colour_symbols"), nlohmann::json(false));
}
