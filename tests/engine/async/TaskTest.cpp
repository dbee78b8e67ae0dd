#include <gtest/gtest.h>

#include "engine/async/Scheduler.h"
#include "engine/core/Log.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

struct Waiter : Component {
    long resumedAt = -1;
    bool after = false;
    Task<> WaitSeconds(double s) {
        co_await Seconds(s);
        resumedAt = GetRuntime().FrameCount();
        after = true;
    }
};

Task<int> Twice(int v) {
    co_await NextFrame();
    co_return v * 2;
}

Task<> Throws() {
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST(TaskTest, SecondsResumeOnTheRightFrame) {
    Testing::SceneHarness h;
    Waiter* w = nullptr;
    h.Build("S", [&](SceneManager& s) { w = s.CreateObject("w")->AddComponent<Waiter>(); });
    auto t = w->WaitSeconds(1.5);
    EXPECT_FALSE(t.IsDone());
    h.Step(89);
    EXPECT_FALSE(w->after);
    h.Step(1);
    EXPECT_EQ(w->resumedAt, 90);
    auto z = w->WaitSeconds(0);
    EXPECT_FALSE(w->after && w->resumedAt != 90);  // never synchronous
    h.Step(1);
    EXPECT_EQ(w->resumedAt, 91);
}

TEST(TaskTest, DestroyedOwnerNeverResumes) {
    Testing::SceneHarness h;
    Waiter* w = nullptr;
    SceneObject* o = nullptr;
    h.Build("S", [&](SceneManager& s) {
        o = s.CreateObject("w");
        w = o->AddComponent<Waiter>();
    });
    auto t = w->WaitSeconds(0.5);
    h.Step(2);
    o->Destroy();
    h.Step(60);  // a resume into the freed component would be caught by the sanitizer
    SUCCEED();
}

// Parameters live in the coroutine frame; a capturing lambda's captures would not.
Task<> AwaitBoth(int* got, bool* caught) {
    *got = co_await Twice(21);
    try {
        co_await Throws();
    } catch (const std::runtime_error&) {
        *caught = true;
    }
}

TEST(TaskTest, AwaitedValuesAndErrors) {
    Testing::SceneHarness h;
    int got = 0;
    bool caught = false;
    auto outer = AwaitBoth(&got, &caught);
    h.Step(3);
    EXPECT_TRUE(outer.IsDone());
    EXPECT_EQ(got, 42);
    EXPECT_TRUE(caught);
}

TEST(TaskTest, ErrorNobodyAwaitsIsLogged) {
    Testing::SceneHarness h;
    LogCapture cap;
    { auto t = Throws(); }
    h.Step(2);
    EXPECT_TRUE(cap.ContainsPart("boom"));
}

}  // namespace
