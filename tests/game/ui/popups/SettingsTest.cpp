/*
 * Taps the settings popup's switches and buttons through a headless scene and checks the widget
 * shown, the stored setting and the engine service behind it. Tests build a PopupsFixture, wrap it
 * in Settings for lookups, and usually open the popup before tapping. State the popup must find at
 * its start goes in through Before, because the fixture runs that hook after boot but ahead of the
 * holder's Initialize. Sound and haptics are judged by how far their logs grow over a tap, so a
 * count is taken first.
 */
#include <gtest/gtest.h>

#include "engine/audio/SoundManager.h"
#include "engine/fx/Haptics.h"
#include "engine/platform/Publisher.h"
#include "engine/platform/WebOpener.h"
#include "game/core/SaveAndLoad.h"
#include "game/ui/popups/PopupForSettings.h"
#include "game/ui/popups/PopupsFixture.h"
#include "game/ui/popups/ToggleForColourSymbols.h"
#include "game/ui/popups/ToggleForSound.h"
#include "game/ui/popups/ToggleForVibration.h"

using namespace Kesto;
using namespace Kesto::UI;

namespace {

// Leaves editRewards null, which the fixture tests for and skips, so the catalogue's reward list
// stays as written.
Testing::PopupsFixture::Options Before(std::function<void(Testing::SceneHarness&)> fn) { return {nullptr, std::move(fn)}; }

// Holds only a reference, so the fixture must be declared first and outlive it; popup() looks the
// popup up again at each call.
struct Settings {
    Testing::PopupsFixture& f;
    PopupForSettings* popup() { return f.Popup<PopupForSettings>("Settings"); }
    Engine::SceneObject& Knob(ToggleBase* t) { return t->knob->Object(); }
    // Adds each comparison as 0 or 1 over the backend's whole call log. The total includes clicks
    // from earlier taps, so only a difference between two readings means anything.
    int Clicks() {
        int n = 0;
        for (const auto& call : Engine::SoundManager::Of(f.h.Runtime()).NullBackend()->Calls())
            n += call.op == "start" && call.clip.find("buttonSfx") != std::string::npos;
        return n;
    }
    size_t Ticks() { return Engine::Haptics::Of(f.h.Runtime()).Played().size(); }
    bool Muted() { return Engine::SoundManager::Of(f.h.Runtime()).IsMuted(Engine::SoundTrack::Master); }
    // The switch shows `on`: the knob's place and both sprites.
    void ExpectShows(ToggleBase* t, bool on) {
        EXPECT_EQ(t->isOn, on);
        // Compared exactly: a knob still on its way between the two places fails, so the move must
        // be over within the frames a tap steps.
        EXPECT_EQ(Knob(t).transform.LocalPosition(), on ? t->onPos : t->offPos);
        // Index 1 of both sprite arrays is the on look, index 0 the off look.
        EXPECT_TRUE(t->knob->GetSprite() == t->handles[on ? 1 : 0]);
        EXPECT_TRUE(t->backgroundImage->GetSprite() == t->backgrounds[on ? 1 : 0]);
    }
};

}  // namespace

TEST(SettingsTest, TheSoundSwitchFlipsTheSettingAndTheMasterTrack) {
    Testing::PopupsFixture f;
    Settings s{f};
    f.Open("Settings");
    ToggleForSound* sound = s.popup()->toggleForSound;
    s.ExpectShows(sound, true);

    const int clicks = s.Clicks();
    Testing::Tap(f.h, s.Knob(sound));
    s.ExpectShows(sound, false);
    EXPECT_FALSE(SaveAndLoad::HasSound());
    EXPECT_TRUE(s.Muted());
    EXPECT_EQ(s.Clicks(), clicks + 1);   // the click is asked for before the track goes quiet

    Testing::Tap(f.h, s.Knob(sound));
    s.ExpectShows(sound, true);
    EXPECT_TRUE(SaveAndLoad::HasSound());
    EXPECT_FALSE(s.Muted());
}

// Screen rectangle of a UI object (pixels, origin bottom-left).
struct ScreenBox {
    glm::vec2 min, max;
    explicit ScreenBox(const Engine::SceneObject& o) {
        // Corners 0 and 2 are used as a diagonal; taking the minimum and maximum per axis keeps
        // min below max whichever of the two comes first.
        auto c = o.GetComponent<Engine::LayoutRect>()->WorldCorners();
        min = glm::min(glm::vec2(c[0]), glm::vec2(c[2]));
        max = glm::max(glm::vec2(c[0]), glm::vec2(c[2]));
    }
};

// Six taps on each of three switches. Every tap must flip the state, so the expectation is the
// opposite of the state just before it, and after an even six the switch is back where it began:
// sound is on again before the next switch is tried. The click must be counted in both directions,
// also when the tap starts with the sound off.
TEST(SettingsTest, EverySwitchFlipsOnATapAnywhereOnItsRow) {
    Testing::PopupsFixture f;
    Settings s{f};
    f.Open("Settings");
    PopupForSettings* popup = s.popup();
    for (ToggleBase* t : std::vector<ToggleBase*>{popup->toggleForSound, popup->toggleForVibration, popup->toggleForColourSymbols}) {
        SCOPED_TRACE(t->Object().Name());
        Engine::SceneObject& track = t->Object();
        Engine::SceneObject& row = *track.Parent();
        const ScreenBox trackBox(track), rowBox(row);
        // The caption is found by name under the row: the track's own name followed by "Label".
        Engine::SceneObject* caption = row.Find(track.Name() + "Label");
        ASSERT_NE(caption, nullptr);
        // Only y is used, the row's middle height; each place supplies its own x.
        const glm::vec2 mid{0.f, (rowBox.min.y + rowBox.max.y) * 0.5f};
        struct Where {
            const char* name;
            glm::vec2 at;
        };
        // The points are worked out once, before the first tap, so the knob's entry is the place
        // where it stood at the start. The insets of 8 and 4 pixels keep a point just inside the
        // edge it probes; y grows upwards, so min.y + 4 is near the row's bottom.
        const Where places[] = {
            {"the caption", Testing::ScreenCenter(*caption)},
            {"the track's off end", {trackBox.min.x + 8.f, mid.y}},
            {"the track's on end", {trackBox.max.x - 8.f, mid.y}},
            {"the knob", Testing::ScreenCenter(s.Knob(t))},
            {"below the track, on the row", {(trackBox.min.x + trackBox.max.x) * 0.5f, rowBox.min.y + 4.f}},
            {"the row's left end", {rowBox.min.x + 4.f, mid.y}},
        };
        for (const Where& w : places) {
            SCOPED_TRACE(w.name);
            const bool was = t->isOn;
            const int clicks = s.Clicks();
            Testing::TapAt(f.h, w.at);
            s.ExpectShows(t, !was);
            EXPECT_EQ(s.Clicks(), clicks + 1);
        }
    }
}

TEST(SettingsTest, ASwitchRowIsAFingertipTallOnThePhonePage) {
    // A 390 x 844 point phone at three pixels a point: 44 points are 132 pixels.
    Testing::PopupsFixture f(Before([](Testing::SceneHarness& h) { h.Runtime().GetScreen().Resize(1170, 2532); }));
    Settings s{f};
    f.Open("Settings");
    // 44 points at 3 pixels each give 132 pixels, the least allowed for both height and width of a
    // row.
    const float fingertip = 44.f * 3.f;
    for (ToggleBase* t : std::vector<ToggleBase*>{s.popup()->toggleForSound, s.popup()->toggleForVibration,
                                                  s.popup()->toggleForColourSymbols}) {
        const ScreenBox row(*t->Object().Parent());
        EXPECT_GE(row.max.y - row.min.y, fingertip) << t->Object().Name();
        EXPECT_GE(row.max.x - row.min.x, fingertip) << t->Object().Name();
    }
}

// The tick follows the setting as it stood before the flip: from off to on the count stays, from
// on to off it grows by one.
TEST(SettingsTest, SwitchingVibrationOnDoesNotVibrate) {
    // One toggle of a fresh record stores off, which the first ExpectShows confirms before
    // anything is tapped.
    Testing::PopupsFixture f(Before([](Testing::SceneHarness&) { SaveAndLoad::ToggleVibration(); }));
    Settings s{f};
    f.Open("Settings");
    ToggleForVibration* vibration = s.popup()->toggleForVibration;
    s.ExpectShows(vibration, false);
    const size_t ticks = s.Ticks();
    Testing::Tap(f.h, s.Knob(vibration));
    s.ExpectShows(vibration, true);
    EXPECT_TRUE(SaveAndLoad::ShouldVibrate());
    EXPECT_EQ(s.Ticks(), ticks);
    Testing::Tap(f.h, s.Knob(vibration));   // switching off still ticks: the setting was on
    EXPECT_FALSE(SaveAndLoad::ShouldVibrate());
    EXPECT_EQ(s.Ticks(), ticks + 1);
}

TEST(SettingsTest, TheColourSymbolsSwitchStartsOffAndFlipsTheSetting) {
    Testing::PopupsFixture f;
    Settings s{f};
    f.Open("Settings");
    ToggleForColourSymbols* symbols = s.popup()->toggleForColourSymbols;
    // Stops here on null, as ExpectShows dereferences the switch.
    ASSERT_NE(symbols, nullptr);
    s.ExpectShows(symbols, false);
    const int clicks = s.Clicks();
    Testing::Tap(f.h, s.Knob(symbols));
    s.ExpectShows(symbols, true);
    EXPECT_TRUE(SaveAndLoad::HasColourSymbols());
    EXPECT_EQ(s.Clicks(), clicks + 1);
    Testing::Tap(f.h, s.Knob(symbols));
    s.ExpectShows(symbols, false);
    EXPECT_FALSE(SaveAndLoad::HasColourSymbols());
}

TEST(SettingsTest, TheColourSymbolsSwitchShowsTheStoredSetting) {
    // The setting starts off, so a single toggle stores on; the switch must then show on without a
    // tap.
    Testing::PopupsFixture f(Before([](Testing::SceneHarness&) { SaveAndLoad::ToggleColourSymbols(); }));
    Settings s{f};
    f.Open("Settings");
    s.ExpectShows(s.popup()->toggleForColourSymbols, true);
}

// Takes a new fixture for each state, since consent has to be in place before the popups are
// initialised. States 1 and 2 show the privacy settings button alone; 0, 3 and 4 show the policy
// and terms buttons instead.
TEST(SettingsTest, TheConsentStateChoosesThePrivacyControls) {
    for (int state = 0; state <= 4; ++state) {
        SCOPED_TRACE(state);
        Testing::PopupsFixture f(Before([state](Testing::SceneHarness& h) {
            // Works on a copy of the current settings so that only consent differs when they are
            // handed back.
            Engine::PublisherSettings settings = Engine::Publisher::Of(h.Runtime()).Settings();
            settings.consent = static_cast<Engine::ConsentState>(state);
            Engine::Publisher::Of(h.Runtime()).Configure(settings);
        }));
        Settings s{f};
        const bool screen = state == 1 || state == 2;
        // ActiveSelf is the object's own flag, so it can be checked before the popup is opened.
        EXPECT_EQ(s.popup()->privacySettingsButton->Object().ActiveSelf(), screen);
        EXPECT_EQ(s.popup()->privacyPolicyButton->Object().ActiveSelf(), !screen);
        EXPECT_EQ(s.popup()->termsOfUseButton->Object().ActiveSelf(), !screen);
        if (!screen) continue;
        f.Open("Settings");
        Testing::Tap(f.h, s.popup()->privacySettingsButton->Object());
        // The runtime is new in each round, so one tap must give exactly one request.
        EXPECT_EQ(Engine::Publisher::Of(f.h.Runtime()).PrivacySettingsRequests(), 1);
    }
}

TEST(SettingsTest, TheButtonsHandOverWithoutATap) {
    Testing::PopupsFixture f;
    Settings s{f};
    auto& opener = Engine::WebOpener::Of(f.h.Runtime());
    opener.SetProgram("true");   // hand the address to a program that does nothing
    f.Open("Settings");
    const size_t ticks = s.Ticks();
    Testing::Tap(f.h, s.popup()->privacyPolicyButton->Object());
    Testing::Tap(f.h, s.popup()->termsOfUseButton->Object());
    Testing::Tap(f.h, s.popup()->rateUsButton->Object());
    // Compares the whole list: one address for each of the two link buttons, in tap order, and
    // none from the rate button.
    EXPECT_EQ(opener.Opened(), (std::vector<std::string>{"https://kesto.example/privacy", "https://kesto.example/terms"}));
    const auto& requests = Engine::Publisher::Of(f.h.Runtime()).Requests();
    // Searches the list instead of comparing it whole, so other requests may stand beside this
    // one.
    EXPECT_NE(std::find(requests.begin(), requests.end(), "rate_us:button"), requests.end());
    // Vibration is on in a fresh record, so an unchanged count shows that the three buttons
    // themselves ask for no tick.
    EXPECT_EQ(s.Ticks(), ticks);
}
