/*
 * Plays two scripted steps through the level fixture to check what the base step does on starting
 * and on finishing. TwoSteps::Start builds both steps and sets the pointers to them, so it comes
 * before any use of `first` or `second`. A test then hangs a callback on a step, advances the
 * frames by hand and compares what the callback recorded with the frame count, the HUD and the
 * publisher.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/Publisher.h"
#include "game/level/LevelFixture.h"

using namespace Kesto;

namespace {

// A step with the default wrap-up that ends when the test says so.
class ScriptedStep : public Steps::StepBase {
public:
    bool callBaseAutoRun = true;
    std::function<void()> onRun;   // runs first in AutoRun
    bool curtainAfterRun = false;

    void AutoRun() override {
        // An unset std::function throws when called, and a step that records nothing has none.
        if (onRun) onRun();
        if (callBaseAutoRun) StepBase::AutoRun();
        curtainAfterRun = UI::CurrentHud()->curtain->ActiveSelf();
    }
};

// Two steps from index 0: `first` runs, `second` waits for "next_step".
struct TwoSteps {
    Testing::LevelFixture level;
    ScriptedStep* first = nullptr;
    ScriptedStep* second = nullptr;

    void Start(float delay, bool callBaseAutoRun = true) {
        level.Start(2, [&](Engine::SceneManager&, Engine::SceneObject* holder) {
            first = holder->CreateChild("First")->AddComponent<ScriptedStep>();
            first->delayBeforeTerminate = delay;
            first->callBaseAutoRun = callBaseAutoRun;
            second = holder->CreateChild("Second")->AddComponent<ScriptedStep>();
        }, 0);
    }
    long Frame() { return level.h.Runtime().FrameCount(); }
};

TEST(StepBaseTest, WrapUpHidesTheBarAtOnceAndHandsOverAfterTheDelay) {
    struct Case { float delay; int frames; };
    // 1/60 s steps: a wait of s seconds resumes on frame round(s * 60), and 0 on the next one.
    const Case cases[] = {{0.f, 1}, {0.5f, 30}, {1.5f, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        TwoSteps t;
        t.Start(c.delay);
        ASSERT_TRUE(t.level.h.StepUntil([&] { return t.first->Object().ActiveSelf(); }, 120));
        t.level.h.Step(5);
        UI::StepProgressBar* bar = t.level.Hud()->StepProgressBar();
        // The bar is put in view first; otherwise the hidden check after Finish would pass
        // whatever Finish did.
        bar->CleanUp();
        ASSERT_TRUE(bar->Object().ActiveSelf());

        long secondRanAt = -1;
        bool firstActiveThen = false;
        t.second->onRun = [&] {
            secondRanAt = t.Frame();
            firstActiveThen = t.first->Object().ActiveSelf();
        };
        const long finishedAt = t.Frame();
        t.first->Finish();
        EXPECT_FALSE(bar->Object().ActiveSelf());  // hidden before the delay starts

        // Stops one frame short of the hand-over: 29 frames for 0.5 s. For a delay of 0 this is
        // Step(0), which shows that Finish itself does not run the second step.
        t.level.h.Step(c.frames - 1);
        EXPECT_EQ(secondRanAt, -1);
        EXPECT_TRUE(t.first->Object().ActiveSelf());
        t.level.h.Step();
        EXPECT_EQ(secondRanAt, finishedAt + c.frames);
        EXPECT_TRUE(firstActiveThen);  // the next step starts inside the hand-over
        EXPECT_FALSE(t.first->Object().ActiveSelf());
        EXPECT_TRUE(t.second->Object().ActiveSelf());
        EXPECT_EQ(t.level.Hud()->StepIndicator()->CurrentIndex(), 1);
    }
}

TEST(StepBaseTest, OnlyTheBaseAutoRunRaisesTheCurtainAndAsksForAnAdvert) {
    struct Case { bool callBase; bool curtain; int adverts; };
    const Case cases[] = {{true, true, 1}, {false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callBase);
        TwoSteps t;
        t.Start(0.f, c.callBase);
        auto& publisher = Engine::Publisher::Of(t.level.h.Runtime());
        int before = -1;
        // onRun comes before the base call, so `before` leaves out the advert that call asks for;
        // read afterwards, the difference below would be 0.
        t.first->onRun = [&] { before = publisher.InterstitialRequests(); };
        ASSERT_TRUE(t.level.h.StepUntil([&] { return before >= 0; }, 120));
        EXPECT_EQ(t.first->curtainAfterRun, c.curtain);
        // Starts from the value taken inside AutoRun and then looks after each of 60 frames, so a
        // curtain raised late is caught too.
        bool curtainSeen = t.first->curtainAfterRun;
        for (int i = 0; i < 60; ++i) {
            t.level.h.Step();
            curtainSeen = curtainSeen || t.level.Hud()->curtain->ActiveSelf();
        }
        EXPECT_EQ(curtainSeen, c.curtain);
        EXPECT_FALSE(t.level.Hud()->curtain->ActiveSelf());  // the advert's end lowers it
        EXPECT_EQ(publisher.InterstitialRequests() - before, c.adverts);
    }
}

}  // namespace
