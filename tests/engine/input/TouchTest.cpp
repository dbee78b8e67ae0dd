/*
 * Checks how raw pointer events become fingers and how those reach the game's fingerDown and
 * fingerUp signals and the UI handler. Events are queued through the harness or the PointerInput
 * and take effect at the next Step, so expectations normally follow one. The tests cover
 * subscriptions changing during an event, a finger's state from frame to frame, the multi-touch
 * switch, and the UI-only mode that withholds fingers from the game. All of them share a fixture
 * with an empty scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/input/Touch.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

struct TouchTest : ::testing::Test {
    Testing::SceneHarness h;
    // Bound to the runtime inside h, so h has to be declared first.
    Touch& touch = Touch::Of(h.Runtime());
    void SetUp() override { h.Build("Empty", [](SceneManager&) {}); }
};

TEST_F(TouchTest, HandlersChangingSubscriptionsWhileFingerDownFires) {
    std::vector<std::string> calls;
    Connection a, b, c, late;
    a = touch.fingerDown.Listen([&](Finger&) {
        calls.push_back("a");
        a.Reset();  // itself
        // Runs after the handler has ended itself, still using its captures. The new handler joins
        // the list during the event but is first called for the next press.
        late = touch.fingerDown.Listen([&](Finger&) { calls.push_back("late"); });
    });
    b = touch.fingerDown.Listen([&](Finger&) {
        calls.push_back("b");
        c.Reset();  // a later one, before it is reached
    });
    c = touch.fingerDown.Listen([&](Finger&) { calls.push_back("c"); });

    h.Press({10, 10});
    h.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(a.Connected());
    EXPECT_TRUE(b.Connected());
    // b and late remain; a ended itself and c was ended by b.
    EXPECT_EQ(touch.fingerDown.Count(), 2u);

    calls.clear();
    h.Release();
    h.Step();
    h.Press({10, 10});
    h.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "late"}));
    a.Reset();
    EXPECT_EQ(touch.fingerDown.Count(), 2u) << "a second reset removes nothing";
}

TEST_F(TouchTest, ResetRemovesExactlyItsOwnHandler) {
    int hits = 0;
    auto handler = [&](Finger&) { ++hits; };
    Connection first = touch.fingerUp.Listen(handler);
    // Both subscriptions count into the same hits. One hit after the reset shows that a connection
    // stands for its subscription and not for the callable: 0 would mean both were removed, 2 that
    // neither was.
    Connection second = touch.fingerUp.Listen(handler);  // the same callable twice
    first.Reset();
    h.Press({1, 1});
    h.Release();
    h.Step();
    EXPECT_EQ(hits, 1);
}

TEST_F(TouchTest, OwnedHandlerIsDroppedWhenItsOwnerDies) {
    int hits = 0;
    auto owner = std::make_shared<int>(0);
    Connection held = touch.fingerDown.Listen([&](Finger&) { ++hits; }, owner);
    // The connection is still held, so only the owner's death can end the handler.
    owner.reset();
    h.Press({1, 1});
    h.Step();
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(touch.fingerDown.Count(), 0u);
    EXPECT_FALSE(held.Connected());
}

TEST_F(TouchTest, OverUiFlagFollowsTheHookAndTheUiSeesEventsFirst) {
    // Splits the screen at y 1500: the press at 1800 is over the UI, the later move to 200 is not.
    touch.SetOverUiTest([](glm::vec2 p) { return p.y > 1500.f; });
    std::vector<std::string> order;
    touch.SetUiHandler([&](const PointerEvent& e, const Finger&) {
        order.push_back(e.kind == PointerEvent::Kind::Down ? "ui-down" : e.kind == PointerEvent::Kind::Up ? "ui-up" : "ui-move");
    });
    bool overAtDown = false;
    // Copies the flag during the event, since it must already be right when the game's handlers
    // run and not just after the step.
    Connection down = touch.fingerDown.Listen([&](Finger& f) { order.push_back("down"); overAtDown = f.overUi; });
    Connection up = touch.fingerUp.Listen([&](Finger&) { order.push_back("up"); });

    h.Press({100, 1800});
    h.Step();
    ASSERT_EQ(touch.Fingers().size(), 1u);
    // This reference is read again after the next step, so the finger object must stay in place
    // while it is held down.
    const Finger& f = *touch.Fingers()[0];
    EXPECT_TRUE(overAtDown);
    EXPECT_TRUE(f.overUi);
    EXPECT_TRUE(f.startedOverUi);

    h.Move({100, 200});
    h.Step();
    EXPECT_FALSE(f.overUi);
    EXPECT_TRUE(f.startedOverUi);
    // The move from y 1800 to y 200 within one frame gives 200 - 1800 = -1600.
    EXPECT_EQ(f.ScreenDelta(), glm::vec2(0, -1600));

    h.Release();
    h.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"ui-down", "down", "ui-move", "ui-up", "up"}));
}

TEST_F(TouchTest, LiftedFingerStaysForItsFrameInactiveThenLeaves) {
    h.Press({5, 5});
    h.Step();
    ASSERT_NE(touch.FindFinger(0), nullptr);
    EXPECT_TRUE(touch.FindFinger(0)->active);
    EXPECT_TRUE(touch.FindFinger(0)->down);
    h.Step();
    // down marks only the frame of the press; the finger itself is still held.
    EXPECT_FALSE(touch.FindFinger(0)->down);
    h.Release();
    h.Step();
    // The release frame still lists the finger, with active off and up on, so code that polls can
    // notice the lift. One step later it is gone.
    ASSERT_EQ(touch.Fingers().size(), 1u);
    EXPECT_FALSE(touch.Fingers()[0]->active);
    EXPECT_TRUE(touch.Fingers()[0]->up);
    h.Step();
    EXPECT_TRUE(touch.Fingers().empty());
}

struct MultiCase {
    // The remaining fields are what two raw fingers should produce with the switch in this
    // position.
    bool multiTouch;
    size_t fingers;
    int downs;
    std::vector<int> indices;
};

class MultiTouchSwitch : public TouchTest, public ::testing::WithParamInterface<MultiCase> {};

TEST_P(MultiTouchSwitch, SecondFingerCountsOnlyWithMultiTouch) {
    const MultiCase& c = GetParam();
    h.Runtime().GetInputSettings().multiTouchEnabled = c.multiTouch;
    int downs = 0;
    Connection counting = touch.fingerDown.Listen([&](Finger&) { ++downs; });
    // The raw input takes a finger id with each event, which two fingers at once need.
    PointerInput& p = h.Runtime().Pointer();
    p.Down({10, 10}, 0);
    p.Down({500, 500}, 1);
    // With the switch off this finger was never accepted, so its move must be dropped and not
    // applied to finger 0.
    p.Move({600, 600}, 1);
    h.Step();
    ASSERT_EQ(touch.Fingers().size(), c.fingers);
    EXPECT_EQ(downs, c.downs);
    std::vector<int> indices;
    for (Finger* f : touch.Fingers()) indices.push_back(f->index);
    EXPECT_EQ(indices, c.indices);
    EXPECT_EQ(touch.FindFinger(0)->screenPosition, glm::vec2(10, 10)) << "finger 1's move must not move finger 0";
}

// The last argument names each case by its switch position. Test names must be unique within a
// suite, so another case with the same position would need a different naming.
INSTANTIATE_TEST_SUITE_P(Touch, MultiTouchSwitch,
                         ::testing::Values(MultiCase{true, 2, 2, {0, 1}}, MultiCase{false, 1, 1, {0}}),
                         [](const auto& i) { return std::string(i.param.multiTouch ? "On" : "Off"); });

TEST_F(TouchTest, FlippingTheSwitchMidTouchLeavesNoFingerStuck) {
    PointerInput& p = h.Runtime().Pointer();
    int ups = 0;
    Connection counting = touch.fingerUp.Listen([&](Finger&) { ++ups; });
    p.Down({10, 10}, 0);
    p.Down({20, 20}, 1);
    h.Step();
    h.Runtime().GetInputSettings().multiTouchEnabled = false;
    h.Step();
    EXPECT_EQ(ups, 1) << "finger 1 is lifted by the switch";
    p.Up({10, 10}, 0);
    // Finger 1 was already lifted by the switch, so its real release must not be heard again: ups
    // goes from 1 to 2 for finger 0 alone.
    p.Up({20, 20}, 1);
    h.Step();
    EXPECT_EQ(ups, 2);
    EXPECT_TRUE(touch.ActiveFingers().empty());

    // Single: raw finger 4 becomes finger 0 and keeps it after the switch goes back on.
    p.Down({30, 30}, 4);
    h.Step();
    // Flipped while raw finger 4 is held. Its move and release still carry id 4 and have to find
    // finger 0, or that finger would never lift.
    h.Runtime().GetInputSettings().multiTouchEnabled = true;
    p.Move({40, 40}, 4);
    p.Up({40, 40}, 4);
    h.Step();
    EXPECT_TRUE(touch.ActiveFingers().empty());
    EXPECT_EQ(touch.FindFinger(0)->screenPosition, glm::vec2(40, 40));
    EXPECT_EQ(ups, 3);
}

TEST_F(TouchTest, SingleTouchTakesWhicheverFingerComesFirstAsFingerZero) {
    h.Runtime().GetInputSettings().multiTouchEnabled = false;
    PointerInput& p = h.Runtime().Pointer();
    p.Down({30, 40}, 3);
    h.Step();
    ASSERT_NE(touch.FindFinger(0), nullptr);
    EXPECT_EQ(touch.FindFinger(0)->screenPosition, glm::vec2(30, 40));
    p.Up({30, 40}, 3);
    // Queued in the same frame as the other finger's release, so finger zero's place must be free
    // again by the time this press is handled.
    p.Down({70, 80}, 5);
    h.Step();
    ASSERT_EQ(touch.ActiveFingers().size(), 1u);
    EXPECT_EQ(touch.ActiveFingers()[0]->screenPosition, glm::vec2(70, 80));
}

}  // namespace

namespace {

// The tracer's pattern: exactly one of two handlers subscribed, each swapping to the other.
struct Toggler : Component {
    Touch* touch = nullptr;
    Connection down, up;
    // Must be set before the component is enabled, because the handlers write through both
    // pointers unchecked.
    int* downs = nullptr;   // counters outlive the component
    int* ups = nullptr;
    void OnEnable() override {
        touch = &Touch::Of(GetRuntime());
        // The handler captures this, so it is bound to the component's life token and ends with
        // it.
        up = touch->fingerUp.Listen([this](Finger& f) { OnFingerUp(f); }, LifeToken());
    }
    void OnFingerUp(Finger&) {
        ++*ups;
        // Ends the subscription whose handler is running at this moment. The code after it uses
        // the component, not the handler's captures.
        up.Reset();
        down = touch->fingerDown.Listen([this](Finger& f) { OnFingerDown(f); }, LifeToken());
    }
    void OnFingerDown(Finger&) {
        ++*downs;
        down.Reset();
        up = touch->fingerUp.Listen([this](Finger& f) { OnFingerUp(f); }, LifeToken());
    }
};

TEST_F(TouchTest, SwappingHandlersKeepsExactlyOneSubscribedAndDiesWithItsComponent) {
    int downs = 0, ups = 0;
    SceneObject* tool = h.Scenes().CreateObject("Tool");
    // Kept inactive while the component is added, so the counters are in place before OnEnable
    // subscribes.
    tool->SetActive(false);
    Toggler* t = tool->AddComponent<Toggler>();
    t->downs = &downs;
    t->ups = &ups;
    tool->SetActive(true);
    // It starts on the up handler, so the first press is unheard and the first release counts.
    // Each later round counts both, giving 3 ups and 2 downs and leaving the down handler
    // subscribed.
    for (int i = 0; i < 3; ++i) {
        h.Press({10, 10});
        h.Step();
        EXPECT_EQ(touch.fingerDown.Count() + touch.fingerUp.Count(), 1u);
        h.Release();
        h.Step();
        EXPECT_EQ(touch.fingerDown.Count() + touch.fingerUp.Count(), 1u);
    }
    EXPECT_EQ(ups, 3);
    EXPECT_EQ(downs, 2) << "the first press came while the up handler was the one subscribed";
    // A press and release inside one frame: down then up, each once.
    h.Press({10, 10});
    // The up handler is subscribed while the press is being handled, and must still hear the
    // release queued behind it in the same step.
    h.Release();
    h.Step();
    EXPECT_EQ(downs, 3);
    EXPECT_EQ(ups, 4);

    tool->Destroy();
    h.Step();
    // The last release left the down handler subscribed, so this press would reach it if
    // destroying the component had not ended it.
    h.Press({10, 10});
    h.Step();
    EXPECT_EQ(downs, 3) << "never called into a destroyed component";
}

}  // namespace

namespace {

// Records the finger events the game hears and the raw events the UI handler sees.
struct Heard {
    std::vector<std::string> game, ui;
    Connection down, up;
    // The handlers capture this, so the object must stay where it was built. The connections are
    // declared after the lists and so end before the lists are destroyed.
    explicit Heard(Touch& touch) {
        down = touch.fingerDown.Listen([this](Finger& f) { game.push_back("down" + std::to_string(f.index)); });
        up = touch.fingerUp.Listen([this](Finger& f) { game.push_back("up" + std::to_string(f.index)); });
    }
};

TEST_F(TouchTest, UiOnlyLiftsTheTouchingFingersAndKeepsLaterOnesFromTheGame) {
    Heard heard(touch);
    touch.SetUiHandler([&](const PointerEvent& e, const Finger&) {
        heard.ui.push_back(e.kind == PointerEvent::Kind::Down ? "down" : e.kind == PointerEvent::Kind::Up ? "up" : "move");
    });
    h.Press({10, 10});
    h.Step();
    // Takes effect at once: the lift is expected before any further step.
    touch.SetUiOnly(true);   // a pause over a held finger: the game hears it lift
    EXPECT_EQ(heard.game, (std::vector<std::string>{"down0", "up0"}));
    EXPECT_TRUE(touch.ActiveFingers().empty());
    h.Move({20, 20});
    h.Release();
    h.Step();
    h.Press({30, 30});
    h.Step();
    EXPECT_EQ(heard.game.size(), 2u) << "nothing more reaches the game while on";
    EXPECT_TRUE(touch.Fingers().empty());
    touch.SetUiOnly(false);
    // This finger went down while the mode was on and is still held when it goes off. Who owns a
    // finger is settled at its press, not by the current mode.
    h.Move({40, 40});
    h.Step();
    EXPECT_TRUE(touch.ActiveFingers().empty()) << "a finger that went down while on stays the UI's";
    h.Release();
    h.Step();
    EXPECT_EQ(heard.game.size(), 2u);
    h.Press({50, 50});
    h.Step();
    EXPECT_EQ(heard.game.back(), "down0") << "the next press is the game's again";
    // The UI saw every raw event throughout.
    EXPECT_EQ(heard.ui, (std::vector<std::string>{"down", "move", "up", "down", "move", "up", "down"}));
}

TEST_F(TouchTest, APressThatTurnsUiOnlyOnFromTheUiNeverReachesTheGame) {
    Heard heard(touch);
    touch.SetUiHandler([&](const PointerEvent& e, const Finger&) {
        // The UI handler runs before the game's, so the mode changes while the press is still on
        // its way. Only the press at x 200 does this; the later one at x 10 passes on to the game.
        if (e.kind == PointerEvent::Kind::Down && e.position.x > 100.f) touch.SetUiOnly(true);   // the pause button
    });
    h.Press({200, 10});
    h.Step();
    EXPECT_TRUE(heard.game.empty()) << "neither its down nor an up";
    EXPECT_TRUE(touch.Fingers().empty());
    // The finger is still held here, so its release arrives with the mode already off.
    touch.SetUiOnly(false);   // "go on" pressed meanwhile
    h.Release();
    h.Step();
    EXPECT_TRUE(heard.game.empty()) << "its release is the UI's too";
    h.Press({10, 10});
    h.Step();
    EXPECT_EQ(heard.game, (std::vector<std::string>{"down0"}));
    // A release the platform sends twice, the second while the UI holds the fingers: nothing to lift.
    h.Release();
    h.Step();
    touch.SetUiOnly(true);
    // The first release already gave the game its "up0", so this one must add no second.
    h.Release();
    h.Step();
    EXPECT_EQ(heard.game, (std::vector<std::string>{"down0", "up0"}));
}

}  // namespace
