/*
 * Checks the clock that measures how long the player has done nothing. The harness steps frames of
 * a sixtieth of a second, and the tests compare the idle time with the number of steps taken since
 * the last input.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/input/InputActivity.h"
#include "engine/input/Touch.h"
#include "engine/platform/BackKey.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

struct InputActivityTest : ::testing::Test {
    Testing::SceneHarness h;
    // Initialised from h, so it must stay declared after it.
    InputActivity& activity = InputActivity::Of(h.Runtime());
    void SetUp() override {
        h.Build("Empty", [](SceneManager&) {});
        // Called for its effect on the runtime; the returned reference is not needed.
        Touch::Of(h.Runtime());
    }
};

TEST_F(InputActivityTest, IdleTimeGrowsByRealStepsAndAnyInputStartsItAgain) {
    h.Step(60);
    EXPECT_NEAR(activity.IdleSeconds(), 1.0, 1e-6);
    // The level's pause stops the game's time, not the player's.
    h.Runtime().SetTimeScale(0.f);
    // Thirty more steps at time scale 0 still add half a second, 1.0 to 1.5.
    h.Step(30);
    EXPECT_NEAR(activity.IdleSeconds(), 1.5, 1e-6);
    h.Runtime().SetTimeScale(1.f);

    struct Case {
        const char* what;
        std::function<void(Testing::SceneHarness&)> act;
    };
    const Case cases[] = {
        {"a tap", [](Testing::SceneHarness& s) { s.Press({10.f, 10.f}), s.Release(); }},
        {"a pointer moving", [](Testing::SceneHarness& s) { s.Move({30.f, 20.f}); }},
        {"a key or the mouse", [](Testing::SceneHarness& s) { InputActivity::Of(s.Runtime()).Note(); }},
        {"the back key", [](Testing::SceneHarness& s) { BackKey::Press(s.Runtime()); }},
    };
    for (const Case& c : cases) {
        h.Step(20);
        // Twenty steps give at least 0.33 s, so the zero below must come from the input.
        ASSERT_GT(activity.IdleSeconds(), 0.3) << c.what;
        c.act(h);
        h.Step();
        // Exactly zero: the frame that takes the input adds nothing itself.
        EXPECT_EQ(activity.IdleSeconds(), 0.0) << c.what;
        h.Step();
        EXPECT_NEAR(activity.IdleSeconds(), 1.0 / 60.0, 1e-6) << c.what;
    }
}

TEST_F(InputActivityTest, AFingerRestingOnTheScreenKeepsThePlayerActive) {
    h.Press({10.f, 10.f});
    h.Step(120);
    EXPECT_EQ(activity.IdleSeconds(), 0.0);
    h.Release();
    // The first step takes the release, the second is the first idle one.
    h.Step(2);
    EXPECT_GT(activity.IdleSeconds(), 0.0);
}

}  // namespace
