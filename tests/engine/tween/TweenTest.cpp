/*
 * Checks easing curves, property tweens, sequences, loops, handles and owners by stepping a test
 * scene at 60 frames per second and reading the transforms back. The fixture puts a child under a
 * parent at x = 1, so a tween that mixes up world and local space lands one unit off. Tweens are
 * created, shaped by chained setters and then driven by the harness steps. Durations are whole
 * frame counts, such as 0.25 s for 15 frames, so a test can tell the end from the frame before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtx/norm.hpp>

#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

constexpr float kEps = 1e-4f;

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Build("S", [&](SceneManager& s) {
            parent = s.CreateObject("parent");
            obj = s.CreateObject("obj", parent);
        });
        parent->transform.SetPosition({1, 0, 0});
    }
    Transform& T() { return obj->transform; }
    Testing::SceneHarness h;
    SceneObject* parent = nullptr;
    SceneObject* obj = nullptr;
};

void ExpectVec(glm::vec3 a, glm::vec3 b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The curves must run from 0 to 1 and hit their midpoints, such as InCubic with 0.5 * 0.5 * 0.5 =
// 0.125, or InBack with about -0.088, which dips below the start. The names must survive both
// parsing and printing.
TEST(Ease, EndpointsAndMidpoints) {
    struct Case {
        Ease ease;
        const char* name;
        float mid;
    };
    const Case cases[] = {
        {Ease::Linear, "Linear", 0.5f},        {Ease::InSine, "InSine", 0.29289f},
        {Ease::OutSine, "OutSine", 0.70711f},  {Ease::InOutSine, "InOutSine", 0.5f},
        {Ease::InQuad, "InQuad", 0.25f},       {Ease::OutQuad, "OutQuad", 0.75f},
        {Ease::InOutQuad, "InOutQuad", 0.5f},  {Ease::InCubic, "InCubic", 0.125f},
        {Ease::OutCubic, "OutCubic", 0.875f},  {Ease::InOutCubic, "InOutCubic", 0.5f},
        {Ease::InBack, "InBack", -0.08770f},   {Ease::OutBack, "OutBack", 1.08770f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(Evaluate(c.ease, 0.f), 0.f, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 1.f), 1.f, 1e-6f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.mid, 1e-4f);
        Ease parsed = Ease::Linear;
        ASSERT_TRUE(ParseEase(c.name, parsed));
        EXPECT_EQ(parsed, c.ease);
        EXPECT_STREQ(EaseName(c.ease), c.name);
    }
    // Preset to a value that is neither Linear nor the default, so the check after the failed
    // parse shows that the output is left untouched.
    Ease e = Ease::OutCubic;
    EXPECT_FALSE(ParseEase("Bouncy", e));
    EXPECT_EQ(e, Ease::OutCubic);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

// Each kind of property tween reaches its end value on the frame its duration ends, not before.
TEST_F(TweenTest, PropertyTweensLandOnTheLastFrame) {
    // make creates the tween and read fetches the property it drives; end is given in the same
    // space, world or local, that read reports.
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> make;
        std::function<glm::vec3(Transform&)> read;
        glm::vec3 end;
    };
    const Case cases[] = {
        {"world move", [](Transform& t) { return TweenMove(t, {5, 2, 0}, 0.5f); },
         [](Transform& t) { return t.Position(); }, {5, 2, 0}},
        {"local move", [](Transform& t) { return TweenLocalMove(t, {5, 2, 0}, 0.5f); },
         [](Transform& t) { return t.LocalPosition(); }, {5, 2, 0}},
        {"world axis", [](Transform& t) { return TweenMoveAxis(t, Axis::X, 0.f, 0.5f); },
         [](Transform& t) { return t.Position(); }, {0, 0, 3}},
        {"local axis relative", [](Transform& t) { return TweenLocalMoveAxis(t, Axis::Y, 2.f, 0.5f).SetRelative(); },
         [](Transform& t) { return t.LocalPosition(); }, {0, 2, 3}},
        {"scale", [](Transform& t) { return TweenScale(t, {2, 3, 4}, 0.5f); },
         [](Transform& t) { return t.LocalScale(); }, {2, 3, 4}},
        {"local rotate", [](Transform& t) { return TweenLocalRotate(t, {0, 90, 0}, 0.5f); },
         [](Transform& t) { return t.LocalEulerAngles(); }, {0, 90, 0}},
        {"world rotate relative",
         [](Transform& t) { return TweenRotate(t, {-90, 0, 0}, 0.5f).SetRelative(); },
         [](Transform& t) { return t.EulerAngles(); }, {270, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the pose for each case. In world space the child then sits at (1,0,3), so the
        // world axis case has one unit to go to reach (0,0,3).
        T().SetLocalPosition({0, 0, 3});
        T().SetLocalRotation(glm::quat(1, 0, 0, 0));
        T().SetLocalScale({1, 1, 1});
        bool done = false;
        Tween tw = c.make(T()).OnComplete([&] { done = true; });
        h.Step(29);
        EXPECT_FALSE(done);
        // At frame 29 of 30 the default out-quad has 1/900 of the way left. The shortest trip, one
        // unit in the world axis case, is then still 0.0011 off, just above this limit, so a
        // shorter trip or a longer duration would fail here.
        EXPECT_GT(glm::length(c.read(T()) - c.end), 1e-3f);
        h.Step(1);
        EXPECT_TRUE(done);
        EXPECT_FALSE(tw.IsActive());
        ExpectVec(c.read(T()), c.end, 1e-3f);
    }
}

TEST_F(TweenTest, EasingShapesTheMiddle) {
    T().SetLocalPosition({0, 0, 0});
    TweenLocalMove(T(), {8, 0, 0}, 1.f).SetEase(Ease::InQuad);
    // Created second, so its y is the one that remains where the full move writes y as well.
    TweenLocalMoveAxis(T(), Axis::Y, 8.f, 1.f);  // default easing
    h.Step(30);
    // At half time in-quad gives 0.25 * 8 = 2 and out-quad 0.75 * 8 = 6.
    EXPECT_NEAR(T().LocalPosition().x, 2.f, 1e-3f);
    EXPECT_NEAR(T().LocalPosition().y, 6.f, 1e-3f);
}

TEST_F(TweenTest, ShortestWayRotationFrom350To10TurnsTwentyDegrees) {
    T().SetLocalEulerAngles({0, 350, 0});
    glm::quat start = T().LocalRotation();
    TweenLocalRotate(T(), {0, 10, 0}, 0.5f).SetEase(Ease::Linear);
    float maxTurn = 0.f;
    for (int i = 0; i < 30; ++i) {
        h.Step();
        // The turn is measured from the start rotation, because Euler angles jump from 360 to 0 on
        // the way. Keeping the maximum catches a detour that still ends at 10.
        maxTurn = std::max(maxTurn, glm::degrees(glm::angle(glm::inverse(start) * T().LocalRotation())));
        // Frame 15 of 30 is halfway: 10 of the 20 degrees, from 350 to 0.
        if (i == 14) { EXPECT_NEAR(glm::degrees(glm::angle(T().LocalRotation())), 0.f, 0.05f); }
    }
    EXPECT_NEAR(maxTurn, 20.f, 0.05f);
    EXPECT_NEAR(T().LocalEulerAngles().y, 10.f, 1e-3f);
}

TEST_F(TweenTest, ZeroDurationLandsOnTheNextTweenUpdate) {
    bool done = false;
    TweenLocalRotate(T(), {30, 0, 0}, 0.f).OnComplete([&] { done = true; });
    // Creation alone changes nothing: even a zero duration needs one update to write its value and
    // complete.
    EXPECT_FALSE(done);
    EXPECT_NEAR(T().LocalEulerAngles().x, 0.f, kEps);
    h.Step();
    EXPECT_TRUE(done);
    EXPECT_NEAR(T().LocalEulerAngles().x, 30.f, 1e-3f);

    // Created inside the tweens phase: waits for the next frame's update.
    bool second = false;
    TweenLocalMoveAxis(T(), Axis::X, 1.f, 0.f).OnComplete([&] {
        TweenLocalMoveAxis(T(), Axis::X, 7.f, 0.f).OnComplete([&] { second = true; });
    });
    h.Step();
    EXPECT_FALSE(second);
    EXPECT_NEAR(T().LocalPosition().x, 1.f, kEps);
    h.Step();
    EXPECT_TRUE(second);
    EXPECT_NEAR(T().LocalPosition().x, 7.f, kEps);
}

TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItEnds) {
    T().SetLocalPosition({0, 0, 0});
    bool done = false;
    TweenLocalMoveAxis(T(), Axis::X, 4.f, 0.1f).SetDelay(0.2f).SetEase(Ease::Linear).SetRelative().OnComplete(
        [&] { done = true; });
    h.Step(6);
    T().SetLocalPosition({10, 0, 0});  // moved by someone else during the delay
    h.Step(6);
    EXPECT_NEAR(T().LocalPosition().x, 10.f, kEps);
    // The delay took 12 frames, so this reaches frame 3 of 6: 10 + 4 / 2 = 12. A start value taken
    // at creation would give 2 here.
    h.Step(3);
    EXPECT_NEAR(T().LocalPosition().x, 12.f, 1e-3f);
    EXPECT_FALSE(done);
    h.Step(3);
    EXPECT_TRUE(done);
    EXPECT_NEAR(T().LocalPosition().x, 14.f, 1e-3f);
}

TEST_F(TweenTest, SequenceMembersTakeTheirStartValuesWhenTheyStart) {
    T().SetLocalPosition({0, 0, 0});
    std::vector<std::string> log;
    Runtime& rt = h.Runtime();
    // The members last 15, 15, 21 and 9 frames, 60 in all. A relative member adds to where the one
    // before it ended, so y goes 0, 10, 12, 13; start values read while the sequence is being
    // built would break that.
    Tween seq = TweenSequence(rt)
                    .Append(TweenLocalMoveAxis(T(), Axis::Y, 10.f, 0.25f).OnComplete([&] { log.push_back("a"); }))
                    .Append(TweenLocalMoveAxis(T(), Axis::Y, 2.f, 0.25f).SetRelative())
                    .Append(TweenLocalMove(T(), {-8, 1, 0}, 0.35f).SetRelative())
                    .AppendCallback([&] { log.push_back("call"); })
                    .Append(TweenLocalRotate(T(), {-90, 0, 0}, 0.15f).SetRelative())
                    .OnComplete([&] { log.push_back("seq"); });
    h.Step(15);
    EXPECT_NEAR(T().LocalPosition().y, 10.f, 1e-3f);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    h.Step(15);
    EXPECT_NEAR(T().LocalPosition().y, 12.f, 1e-3f);
    // Frame 51 ends the third move, and the callback behind it takes no time of its own, so it
    // runs in that same frame.
    h.Step(21);
    ExpectVec(T().LocalPosition(), {-8, 13, 0}, 1e-3f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "call"}));
    EXPECT_TRUE(seq.IsActive());
    h.Step(9);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "call", "seq"}));
    EXPECT_FALSE(seq.IsActive());
    EXPECT_NEAR(T().LocalEulerAngles().x, 270.f, 1e-2f);
}

TEST_F(TweenTest, SequenceDelayAndPauseHoldItsMembers) {
    T().SetLocalPosition({0, 0, 0});
    // The delays add up: 6 frames for the sequence, then 12 for the member, so the From value must
    // not be written before frame 18.
    Tween seq = TweenSequence(h.Runtime())
                    .Append(TweenLocalMoveAxis(T(), Axis::X, 0.f, 0.75f).From({5, 0, 0}).SetDelay(0.2f))
                    .SetDelay(0.1f);
    h.Step(6);
    EXPECT_NEAR(T().LocalPosition().x, 0.f, kEps);  // sequence delay
    h.Step(11);
    EXPECT_NEAR(T().LocalPosition().x, 0.f, kEps);  // member delay
    h.Step(1);
    EXPECT_NEAR(T().LocalPosition().x, 5.f, kEps);  // starts from its From value
    seq.Pause();
    float held = T().LocalPosition().x;
    h.Step(20);
    EXPECT_EQ(T().LocalPosition().x, held);
    seq.Play();
    h.Step(45);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_NEAR(T().LocalPosition().x, 0.f, kEps);
}

TEST_F(TweenTest, PauseToggleAndKill) {
    T().SetLocalPosition({0, 0, 0});
    bool done = false;
    Tween tw = TweenLocalMoveAxis(T(), Axis::X, 6.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
    h.Step(30);
    tw.Pause();
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    h.Step(30);
    EXPECT_NEAR(T().LocalPosition().x, 3.f, 1e-3f);
    tw.TogglePause();
    EXPECT_TRUE(tw.IsPlaying());
    tw.TogglePause();
    tw.TogglePause();  // twice more: playing again
    // 15 more frames after the 30 played make 0.75 * 6 = 4.5; the 30 paused ones are not made up.
    h.Step(15);
    EXPECT_NEAR(T().LocalPosition().x, 4.5f, 1e-3f);
    tw.Kill();
    EXPECT_FALSE(tw.IsActive());
    // A kill leaves the value where it was and skips completion, so done is still false for the
    // check on Complete below.
    h.Step(30);
    EXPECT_FALSE(done);
    EXPECT_NEAR(T().LocalPosition().x, 4.5f, 1e-3f);

    Tween c = TweenLocalMoveAxis(T(), Axis::X, -1.f, 1.f).OnComplete([&] { done = true; });
    // Complete writes the end value and runs the callback at once, with no step in between.
    c.Complete();
    EXPECT_TRUE(done);
    EXPECT_NEAR(T().LocalPosition().x, -1.f, kEps);
}

TEST_F(TweenTest, HandleStaysSafeAfterFinishAndDoesNotReachANewTween) {
    Tween old = TweenLocalMoveAxis(T(), Axis::X, 1.f, 0.f);
    h.Step(2);
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old.IsPlaying());
    Tween fresh = TweenLocalMoveAxis(T(), Axis::X, 9.f, 1.f);  // may reuse the slot
    // If the old handle reached the new tween, the pause or the 5 s delay would keep it from
    // arriving at 9 within 60 frames.
    old.Pause().SetEase(Ease::InBack).SetDelay(5.f);
    old.Kill(true);
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_EQ(old.Duration(), 0.f);
    h.Step(60);
    EXPECT_NEAR(T().LocalPosition().x, 9.f, kEps);
    // A handle without a tween accepts the same chained calls and does nothing.
    Tween none;
    EXPECT_FALSE(none.IsActive());
    none.Play().TogglePause().Kill();
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    bool done = false;
    Tween tw = TweenMove(T(), {3, 3, 3}, 1.f).OnComplete([&] { done = true; });
    Tween path = TweenMovePath(parent->transform, {{0, 1, 0}, {0, 2, 0}}, 1.f).OnWaypointChange([&](int) {});
    Tween seq = TweenSequence(h.Runtime()).Append(TweenScale(T(), {2, 2, 2}, 0.2f)).AppendInterval(0.5f);
    h.Step(10);
    parent->Destroy();  // takes the child with it
    h.Step(1);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_FALSE(path.IsActive());
    // The sequence lasts 0.7 s, or 42 frames. Losing the target of its scale does not end it
    // early; the interval still runs out.
    h.Step(60);
    EXPECT_FALSE(done);
    EXPECT_FALSE(seq.IsActive());  // its other members still ran
    // Ended tweens must also leave the runner, not just look inactive through their handles.
    EXPECT_EQ(TweenRunner::Of(h.Runtime()).ActiveCount(), 0);
}

TEST_F(TweenTest, TweensOnOnePropertyRunSideBySideLastCreatedWins) {
    T().SetLocalPosition({0, 0, 0});
    bool firstDone = false, secondDone = false;
    TweenLocalMoveAxis(T(), Axis::X, 10.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { firstDone = true; });
    TweenLocalMoveAxis(T(), Axis::X, -10.f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { secondDone = true; });
    h.Step(15);
    // The second started from what the first had written in that frame.
    EXPECT_NEAR(T().LocalPosition().x, (10.f / 60.f - 10.f) * 0.5f, 1e-3f);
    h.Step(30);
    EXPECT_TRUE(secondDone);
    // The first is at frame 45 of 60, which gives 7.5. Once the second has ended, its last value
    // is simply overwritten.
    EXPECT_NEAR(T().LocalPosition().x, 7.5f, 1e-3f);  // the first one kept its own course
    h.Step(15);
    EXPECT_TRUE(firstDone);
}

TEST_F(TweenTest, LoopsRestartYoyoAndForever) {
    struct Case {
        LoopType type;
        int count;
        float endX;
    };
    // Restart ends its plays at 2. Yoyo runs every other play backwards, so an even count ends at
    // 0 and an odd one at 2.
    const Case cases[] = {{LoopType::Restart, 3, 2.f}, {LoopType::Yoyo, 2, 0.f}, {LoopType::Yoyo, 3, 2.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        T().SetLocalPosition({0, 0, 0});
        int completions = 0;
        TweenLocalMoveAxis(T(), Axis::X, 2.f, 0.25f).SetEase(Ease::Linear).SetLoops(c.count, c.type)
                       .OnComplete([&] { ++completions; });
        // Completion belongs to the whole run, so the ends of the earlier plays must not report
        // it.
        h.Step(15 * c.count - 1);
        EXPECT_EQ(completions, 0);
        h.Step(1);
        EXPECT_EQ(completions, 1);
        EXPECT_NEAR(T().LocalPosition().x, c.endX, 1e-3f);
    }
    T().SetLocalPosition({0, 0, 0});
    Tween forever = TweenLocalMoveAxis(T(), Axis::X, 1.f, 0.25f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    // 40 plays bring it back to 0, and 7 of the 15 frames of the next upward play give 7/15.
    h.Step(15 * 40 + 7);
    EXPECT_TRUE(forever.IsPlaying());
    EXPECT_NEAR(T().LocalPosition().x, 7.f / 15.f, 1e-2f);
}

TEST_F(TweenTest, PunchAndShakeScaleSwingAndEndWhereTheyStarted) {
    T().SetLocalScale({1, 1, 1});
    float maxPunch = 0.f, minPunch = 10.f;
    TweenPunchScale(T(), {1, 1, 1}, 0.25f, 10, 1.f);
    // Samples frames 1 to 14 only; frame 15 ends the punch and must restore the start scale.
    for (int i = 0; i < 14; ++i) {
        h.Step();
        maxPunch = std::max(maxPunch, T().LocalScale().x);
        minPunch = std::min(minPunch, T().LocalScale().x);
    }
    EXPECT_GT(maxPunch, 1.5f);
    EXPECT_LT(minPunch, 0.8f);  // elasticity 1 swings past the start
    h.Step();
    ExpectVec(T().LocalScale(), {1, 1, 1});

    T().SetLocalScale({2, 2, 2});
    std::vector<float> swing;
    TweenShakeScale(T(), 0.5f, 1.f, 10, 90.f, true);
    for (int i = 0; i < 29; ++i) {
        h.Step();
        glm::vec3 d = T().LocalScale() - glm::vec3(2.f);
        // The limit of 1 holds for each axis by itself, so the length stored in swing may be
        // larger.
        EXPECT_LE(std::max({std::fabs(d.x), std::fabs(d.y), std::fabs(d.z)}), 1.f + 1e-4f);
        swing.push_back(glm::length(d));
    }
    h.Step();
    ExpectVec(T().LocalScale(), {2, 2, 2});
    float early = *std::max_element(swing.begin(), swing.begin() + 10);
    // Compares the peak of the last six frames with that of the first ten, since a single frame
    // can catch the swing near zero.
    float late = *std::max_element(swing.end() - 6, swing.end());
    EXPECT_GT(early, 0.5f);
    EXPECT_LT(late, early * 0.5f);  // fades out
}

}  // namespace

namespace {

// No transform is involved: the tween is only a wait of 30 frames with a completion callback.
TEST(TweenRunnerTest, IntervalIsATimerWithoutTarget) {
    Testing::SceneHarness h;
    int done = 0;
    Tween timer = TweenRunner::Of(h.Runtime()).Interval(0.5f).OnComplete([&] { ++done; });
    h.Step(29);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(timer.IsPlaying());
    h.Step(1);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(timer.IsActive());
}

}  // namespace

namespace {

// An empty component is enough, because only its lifetime matters to the tweens it owns.
struct Owner : Component {};

TEST(TweenRunnerTest, CallbacksOfADestroyedOwnerNeverRun) {
    Testing::SceneHarness h;
    SceneObject* target = nullptr;
    SceneObject* owner = nullptr;
    h.Build("S", [&](SceneManager& s) {
        target = s.CreateObject("target");
        owner = s.CreateObject("owner");
    });
    Owner* c = owner->AddComponent<Owner>();
    // Owned callbacks add 1 and the unowned one adds 100, so the sum tells them apart: 101 is the
    // path's start plus the scale's completion, with nothing from the owned tweens after the
    // destroy.
    int calls = 0;
    Tween move = TweenMove(target->transform, {1, 0, 0}, 0.5f).SetOwner(*c).OnComplete([&] { ++calls; });
    Tween path = TweenMovePath(target->transform, {{0, 1, 0}, {0, 2, 0}}, 0.5f).SetOwner(*c).OnWaypointChange(
        [&](int) { ++calls; });
    TweenScale(target->transform, {2, 2, 2}, 0.5f).OnComplete([&] { calls += 100; });
    h.Step(1);
    EXPECT_EQ(calls, 1);  // the path's start
    owner->Destroy();
    // This runs past the 30 frames of all three tweens while their target is still alive, so only
    // the owner's end can have silenced the two.
    h.Step(40);
    EXPECT_EQ(calls, 101);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(path.IsActive());
}

}  // namespace

namespace {

TEST(TweenRunnerTest, WorldTweensUnderATurnedParentReachTheirWorldValues) {
    Testing::SceneHarness h;
    SceneObject* child = nullptr;
    SceneObject* parent = nullptr;
    h.Build("S", [&](SceneManager& s) {
        parent = s.CreateObject("parent");
        child = s.CreateObject("child", parent);
    });
    parent->transform.SetPosition({2, 0, 0});
    parent->transform.SetEulerAngles({0, 30, 0});
    TweenRotate(child->transform, {0, 90, 0}, 0.25f);
    TweenMove(child->transform, {0, 0, 5}, 0.25f);
    h.Step(15);
    EXPECT_NEAR(child->transform.EulerAngles().y, 90.f, 1e-3f);
    // The parent adds 30 degrees, so a world angle of 90 needs a local one of 60.
    EXPECT_NEAR(child->transform.LocalEulerAngles().y, 60.f, 1e-3f);
    EXPECT_NEAR(glm::distance(child->transform.Position(), glm::vec3(0, 0, 5)), 0.f, 1e-4f);
}

}  // namespace
