/*
 * Runs coroutines on a stepped Runtime and checks when they resume, who may cancel them and where
 * their errors go. Most tests start a task, step the harness a known number of frames, 60 to the
 * second, and compare Stamps or counters. Coroutines that are members of a Waiter end with that
 * component, while free functions such as StampAfter have no component behind them. A coroutine
 * runs at once up to its first wait, so anything before that has happened when the call returns.
 * The last test drives its own Runtime to check the order of shutdown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/Scheduler.h"
#include "engine/bus/MessageBus.h"
#include "engine/core/Log.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

// Where and when a coroutine resumed.
struct Stamp {
    long frame;
    FramePhase phase;
    bool operator==(const Stamp& o) const { return frame == o.frame && phase == o.phase; }
};
// Lets gtest print a readable frame and phase when a comparison of stamps fails.
std::ostream& operator<<(std::ostream& os, const Stamp& s) {
    return os << "frame " << s.frame << " phase " << static_cast<int>(s.phase);
}
// Needs a current Runtime, because the pointer is dereferenced unchecked. Coroutines call it right
// after a wait, while the frame that resumed them is still running.
Stamp Now() {
    Runtime& rt = *Runtime::Current();
    return {rt.FrameCount(), rt.Phase()};
}

// The component whose member coroutine was called is that coroutine's owner, so destroying its
// object cancels the waits below. Make sets stamps, which WaitSeconds needs.
struct Waiter : Component {
    std::vector<Stamp>* stamps = nullptr;
    Task<> WaitSeconds(double s) {
        co_await Seconds(s);
        stamps->push_back(Now());
    }
    // Endless, so it stops only by being cancelled. It waits before it counts, which makes the
    // ticks equal to the frames stepped since the call.
    Routine Ticking(int* ticks) {
        for (;;) {
            co_await NextFrame();
            ++*ticks;
        }
    }
    // The same loop as Ticking but returned as a Task, so that a test can set the two side by side
    // when the object is deactivated.
    Task<> TaskTicking(int* ticks) {
        for (;;) {
            co_await NextFrame();
            ++*ticks;
        }
    }
    Task<int> Later(int v) {
        co_await Seconds(0.1);
        co_return v;
    }
    // Awaits a task of another component.
    Task<> AwaitOther(Waiter* other, std::string* outcome) {
        // Later belongs to other and this coroutine to the component it was called on, so other
        // can be destroyed while this one lives on to catch TaskCancelled.
        try {
            int v = co_await other->Later(1);
            *outcome = "value " + std::to_string(v);
        } catch (const TaskCancelled&) {
            *outcome = "cancelled";
        }
    }
    // Builds a chain of depth + 1 coroutines in which only the innermost waits on time. The
    // counter rises as the chain unwinds, so Deep(2) adds 3, and a cancelled chain adds nothing.
    Task<> Deep(int depth, int* reached) {
        if (depth == 0) {
            co_await Seconds(0.1);
        } else {
            co_await Deep(depth - 1, reached);
        }
        ++*reached;
    }
    // Records the frame the update saw, to run a wait from inside the update phase.
    std::function<void()> onUpdate;
    void OnUpdate() override {
        if (onUpdate) onUpdate();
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

Task<int> ThrowsAtOnce() {
    throw std::runtime_error("early");
    // Never reached, but it makes the function a coroutine. Without it the throw would leave the
    // call as a plain exception instead of being kept in the task.
    co_return 0;
}

// Each level awaits the one below, so the error from Throws passes through depth + 1 tasks, and
// the additions on the way up are skipped.
Task<int> Rethrows(int depth) {
    if (depth == 0) {
        co_await Throws();
        co_return 0;
    }
    co_return co_await Rethrows(depth - 1) + 1;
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

// Takes the wait by value, so the awaiter lives in the coroutine frame for as long as the
// coroutine is suspended.
Task<> StampAfter(detail::WaitAwaiter wait, std::vector<Stamp>* out) {
    co_await std::move(wait);
    out->push_back(Now());
}

class TaskTest : public ::testing::Test {
protected:
    Waiter* Make(const std::string& name, SceneObject** obj = nullptr) {
        SceneObject* o = h.Scenes().CreateObject(name);
        if (obj) *obj = o;
        auto* w = o->AddComponent<Waiter>();
        w->stamps = &stamps;
        return w;
    }
    void SetUp() override { h.Build("S", [](SceneManager&) {}); }
    Testing::SceneHarness h;
    std::vector<Stamp> stamps;
};

TEST_F(TaskTest, SecondsResumeOnTheFrameTheTimeIsReached) {
    Waiter* w = Make("w");
    struct Case { double seconds; long frame; };
    // At 60 frames a second 1.5 s is 90 frames. 0.02 s is 1.2 frames and so resumes on the second,
    // and a wait of zero still takes one frame.
    for (Case c : {Case{1.5, 90}, Case{0.0, 1}, Case{1.0 / 60.0, 1}, Case{0.02, 2}}) {
        stamps.clear();
        const long start = h.Runtime().FrameCount();
        auto t = w->WaitSeconds(c.seconds);
        EXPECT_TRUE(stamps.empty()) << "a wait never completes synchronously";
        // Two frames more than needed, so that a second resume would show up as an extra stamp.
        h.Step(static_cast<int>(c.frame) + 2);
        ASSERT_EQ(stamps.size(), 1u) << c.seconds;
        EXPECT_EQ(stamps[0], (Stamp{start + c.frame, FramePhase::Routines})) << c.seconds;
    }
}

TEST_F(TaskTest, AtTimeScaleZeroSecondsWaitWhileFramesGoOn) {
    Waiter* w = Make("w");
    const long start = h.Runtime().FrameCount();
    auto t = w->WaitSeconds(0.5);
    h.Step(10);
    h.Runtime().SetTimeScale(0.f);   // a pause: frames run, time stands
    const double held = h.Runtime().Time();
    h.Step(120);
    EXPECT_TRUE(stamps.empty());
    EXPECT_EQ(h.Runtime().Time(), held);
    EXPECT_EQ(h.Runtime().DeltaTime(), 0.f);
    h.Runtime().SetTimeScale(1.f);
    h.Step(19);
    EXPECT_TRUE(stamps.empty()) << "29 of its 30 frames of time have gone by";
    h.Step(1);
    ASSERT_EQ(stamps.size(), 1u);
    // 10 frames before the pause and 20 after make up the 30 of the wait, and the 120 paused
    // frames are added on top, 150 in all.
    EXPECT_EQ(stamps[0].frame, start + 30 + 120);
}

TEST_F(TaskTest, WaitsResumeInTheirPhase) {
    h.Step(1);  // outside a frame, after frame 1
    std::vector<Stamp> next, endOutside, endInUpdate, endInEnd, until;
    auto a = StampAfter(NextFrame(), &next);
    auto b = StampAfter(EndOfFrame(), &endOutside);
    Waiter* w = Make("w");
    bool flag = false;
    std::vector<Task<>> keep;
    w->onUpdate = [&] {
        // OnUpdate runs every frame, and the two waits must be asked for just once, inside frame
        // 2.
        if (h.Runtime().FrameCount() != 2) return;
        keep.push_back(StampAfter(EndOfFrame(), &endInUpdate));
        keep.push_back(StampAfter(Until([&] { return flag; }), &until));
    };
    // An end-of-frame wait asked at the end of the frame waits for the next one.
    auto c = [](std::vector<Stamp>* out) -> Task<> {
        co_await EndOfFrame();
        // The first wait resumes at the end of frame 2, so this one is asked for in that very
        // phase and must hold until the end of frame 3.
        co_await EndOfFrame();
        out->push_back(Now());
    }(&endInEnd);
    h.Step(2);  // frames 2 and 3
    // Set between frames 3 and 4, so the condition is first found true in the Routines phase of
    // frame 4.
    flag = true;
    h.Step(2);
    EXPECT_EQ(next, (std::vector<Stamp>{{2, FramePhase::Routines}}));
    EXPECT_EQ(endOutside, (std::vector<Stamp>{{2, FramePhase::EndOfFrame}}));
    EXPECT_EQ(endInUpdate, (std::vector<Stamp>{{2, FramePhase::EndOfFrame}}));
    EXPECT_EQ(endInEnd, (std::vector<Stamp>{{3, FramePhase::EndOfFrame}}));
    EXPECT_EQ(until, (std::vector<Stamp>{{4, FramePhase::Routines}}));
}

TEST_F(TaskTest, RoutineStopsOnDeactivationTaskDoesNot) {
    SceneObject* obj = nullptr;
    Waiter* w = Make("w", &obj);
    int routineTicks = 0, taskTicks = 0;
    auto r = w->Ticking(&routineTicks);
    auto t = w->TaskTicking(&taskTicks);
    h.Step(3);
    EXPECT_EQ(routineTicks, 3);
    obj->SetActive(false);
    h.Step(3);
    obj->SetActive(true);  // a stopped routine does not come back
    h.Step(3);
    EXPECT_EQ(routineTicks, 3);
    EXPECT_TRUE(r.IsDone());
    // The task ticked through all three stretches of 3 frames, including the one in which the
    // object was inactive.
    EXPECT_EQ(taskTicks, 9);

    // Disabling the component stops a routine the same way.
    auto r2 = w->Ticking(&routineTicks);
    h.Step(1);
    w->SetEnabled(false);
    h.Step(2);
    EXPECT_EQ(routineTicks, 4);
    EXPECT_TRUE(r2.IsDone());
}

TEST_F(TaskTest, DestroyedOwnerNeverResumes) {
    SceneObject* obj = nullptr;
    Waiter* w = Make("w", &obj);
    int ticks = 0;
    auto t = w->TaskTicking(&ticks);
    auto s = w->WaitSeconds(0.5);
    h.Step(2);
    obj->Destroy();  // takes effect at the end of the next frame
    h.Step(1);
    // Read after the frame that frees the object, since the task may still tick during that frame.
    const int atDestroy = ticks;
    h.Step(60);  // a resume into the freed component would also trip the sanitizer
    EXPECT_EQ(ticks, atDestroy);
    EXPECT_TRUE(stamps.empty());
    EXPECT_TRUE(t.IsCancelled());
    EXPECT_TRUE(s.IsCancelled());
}

TEST_F(TaskTest, AwaiterOfAnotherOwnerReceivesTaskCancelled) {
    SceneObject* a = nullptr;
    Waiter* owner = Make("a", &a);
    Waiter* parent = Make("b");
    Waiter* lone = Make("c");
    std::string outcome, loneOutcome;
    auto t = parent->AwaitOther(owner, &outcome);
    // The control case: this component awaits its own task, which nothing cancels, so the value
    // arrives after 6 frames, well within the 10 stepped.
    auto u = lone->AwaitOther(lone, &loneOutcome);
    a->Destroy();
    h.Step(10);
    EXPECT_EQ(outcome, "cancelled");
    EXPECT_TRUE(t.IsDone());
    EXPECT_FALSE(t.Failed());
    EXPECT_EQ(loneOutcome, "value 1");
}

TEST_F(TaskTest, DeepAwaitChainsResumeAndCancelWithoutRecursion) {
    constexpr int kDepth = 10000;
    SceneObject* obj = nullptr;
    Waiter* w = Make("w", &obj);
    int reached = 0;
    auto t = w->Deep(kDepth, &reached);
    // 0.1 s is 6 frames, so the whole chain of 10001 coroutines has to unwind within the sixth.
    h.Step(6);
    EXPECT_EQ(reached, kDepth + 1);
    EXPECT_TRUE(t.IsDone());

    reached = 0;
    auto c = w->Deep(kDepth, &reached);
    // The object goes at the end of the next frame, before the innermost wait is due, so no level
    // gets past its await.
    obj->Destroy();
    h.Step(10);
    EXPECT_EQ(reached, 0);
    EXPECT_TRUE(c.IsCancelled());
}

TEST_F(TaskTest, ValuesAndErrorsReachTheAwaiter) {
    int got = 0;
    bool caught = false;
    auto outer = AwaitBoth(&got, &caught);
    h.Step(3);
    EXPECT_TRUE(outer.IsDone());
    EXPECT_EQ(got, 42);
    EXPECT_TRUE(caught);

    // Through several awaits, and from before the first wait.
    auto deep = Rethrows(3);
    h.Step(2);
    ASSERT_TRUE(deep.IsDone());
    EXPECT_THROW(deep.Result(), std::runtime_error);
    // No step is needed, because the error is thrown during the call itself and the task has
    // already failed when it returns.
    auto early = ThrowsAtOnce();
    EXPECT_TRUE(early.Failed());
    EXPECT_THROW(early.Result(), std::runtime_error);
}

TEST_F(TaskTest, AnErrorNobodyAwaitsIsLoggedOnce) {
    LogCapture cap;
    { auto t = Throws(); }
    { auto t = ThrowsAtOnce(); }
    // Still held when its error is thrown, so it must not be logged. That is why two errors are
    // expected from three failing tasks.
    auto kept = Throws();
    h.Step(2);
    EXPECT_EQ(cap.Count(LogLevel::Error), 2);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Unhandled error in a task: boom"));
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "Unhandled error in a task: early"));
    EXPECT_THROW(kept.Result(), std::runtime_error);  // its holder still receives it
}

// A coroutine suspended at shutdown may hold handles into services made after the scheduler.
Task<> HoldsASubscription(MessageBus* bus) {
    // The Connection lives in the coroutine frame and is released when that frame is destroyed,
    // which at shutdown happens long before the 100 seconds are over.
    Connection sub = bus->Listen("never", [](Message&) {});
    co_await Seconds(100);
}

TEST(TaskShutdownTest, SuspendedTasksEndBeforeTheServicesTheyHold) {
    for (int order = 0; order < 2; ++order) {
        auto rt = std::make_unique<Runtime>();
        // Order 0 creates the scheduler before the bus, and order 1 asks for the bus first.
        // Shutdown must end the task before the bus goes in both cases.
        if (order == 0) rt->Service<Scheduler>();
        auto t = HoldsASubscription(&rt->Service<MessageBus>());
        rt->Tick(1.f / 60.f);
        EXPECT_EQ(rt->Service<MessageBus>().ListenerCount("never"), 1u);
        rt.reset();  // the frame's Connection must not outlive the bus
        // The handle outlives the Runtime and must still be able to tell that its task was
        // cancelled.
        EXPECT_TRUE(t.IsCancelled());
    }
}

}  // namespace
