// Signal and Connection: who hears a firing, and when a subscription ends.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Signal.h"

using namespace Engine;

namespace {

using Calls = std::vector<std::string>;

// What the owner does with its connection before the signal fires again.
struct EndCase {
    // Printed through SCOPED_TRACE, so a failure inside the loop says which row it belongs to.
    const char* name;
    // Gets the connection that holds the subscription and a second, empty one. The second lets a
    // row move the hold somewhere that outlives the call, which is what separates "moved away and
    // kept" from "destroyed".
    std::function<void(Connection& held, Connection& elsewhere)> end;
    bool heard;   // whether the handler still hears the second firing
};

TEST(ConnectionTest, TheOwnersHoldDecidesWhetherTheHandlerHears) {
    const EndCase cases[] = {
        {"kept", [](Connection&, Connection&) {}, true},
        {"reset", [](Connection& c, Connection&) { c.Reset(); }, false},
        {"reset twice", [](Connection& c, Connection&) { c.Reset(); c.Reset(); }, false},
        {"destroyed", [](Connection& c, Connection&) { Connection gone = std::move(c); }, false},
        {"moved away and kept", [](Connection& c, Connection& e) { e = std::move(c); }, true},
        {"moved away, then reset", [](Connection& c, Connection& e) { e = std::move(c); e.Reset(); }, false},
        {"assigned over", [](Connection& c, Connection&) { c = Connection(); }, false},
    };
    for (const EndCase& k : cases) {
        SCOPED_TRACE(k.name);
        Signal<int> signal;
        std::vector<int> heard;
        Connection elsewhere;
        // The handler writes to heard by reference. The connection is declared after heard and
        // signal, so it is destroyed before either of them.
        Connection c = signal.Listen([&](int v) { heard.push_back(v); });
        signal.Fire(1);
        k.end(c, elsewhere);
        signal.Fire(2);
        // Traced for "reset": the first firing records 1, the row ends the subscription, and the
        // firing of 2 finds nobody, so heard stays {1} and the count is 0.
        EXPECT_EQ(heard, k.heard ? (std::vector<int>{1, 2}) : (std::vector<int>{1}));
        EXPECT_EQ(signal.Count(), k.heard ? 1u : 0u);
        // After a move the live handle may be elsewhere and not c, so either one being connected
        // counts as the subscription being held.
        EXPECT_EQ(c.Connected() || elsewhere.Connected(), k.heard);
    }
}

TEST(ConnectionTest, SourceGoneFirstLeavesAHarmlessHandle) {
    Connection c;
    int calls = 0;
    {
        Signal<> signal;
        // The handle is assigned to a variable outside the block, so it outlives the signal it
        // came from.
        c = signal.Listen([&] { ++calls; });
        EXPECT_TRUE(c.Connected());
    }
    EXPECT_FALSE(c.Connected());
    c.Reset();   // nothing left to end
    Connection moved = std::move(c);
    EXPECT_FALSE(moved.Connected());
    EXPECT_EQ(calls, 0);
}

// Who a handler ends while the signal fires: the firing goes on without them.
struct WhileFiringCase {
    const char* name;
    // Each index appears at most once per row, because the count check below subtracts the size of
    // this list from 3.
    std::vector<int> ends;   // indices of the listeners handler 1 ends
    Calls first, second;     // heard in the firing where it ends them, and in the next
};

TEST(SignalTest, HandlersEndingListenersWhileItFires) {
    const WhileFiringCase cases[] = {
        {"itself", {1}, {"0", "1", "2"}, {"0", "2"}},
        {"a later one", {2}, {"0", "1"}, {"0", "1"}},
        {"an earlier one", {0}, {"0", "1", "2"}, {"1", "2"}},
        {"everyone", {0, 1, 2}, {"0", "1"}, {}},
    };
    for (const WhileFiringCase& k : cases) {
        SCOPED_TRACE(k.name);
        Signal<> signal;
        Calls calls;
        Connection c[3];
        c[0] = signal.Listen([&] { calls.push_back("0"); });
        // In the rows that include index 1 this handler resets its own connection and then keeps
        // reading k and c through its captures, so its callable has to survive until it returns.
        c[1] = signal.Listen([&] {
            calls.push_back("1");
            for (int i : k.ends) c[i].Reset();
        });
        c[2] = signal.Listen([&] { calls.push_back("2"); });
        signal.Fire();
        // Order decides what the first firing shows: ending 0 comes too late to silence it, since
        // it has already run, while ending 2 silences it before its turn.
        EXPECT_EQ(calls, k.first);
        calls.clear();
        signal.Fire();
        EXPECT_EQ(calls, k.second);
        EXPECT_EQ(signal.Count(), 3u - k.ends.size());
    }
}

// What a handler holds goes with it: at once, or when the firing that ended it is over.
TEST(SignalTest, AnEndedHandlerLetsGoOfWhatItHolds) {
    Signal<> signal;
    auto held = std::make_shared<int>(0);
    Connection c = signal.Listen([held] {});
    // One reference is the local variable, the other is the copy captured by the handler.
    EXPECT_EQ(held.use_count(), 2);
    c.Reset();
    EXPECT_EQ(held.use_count(), 1) << "ended outside a firing";

    long during = 0;
    Connection self;
    // self is declared before it is assigned so that the handler can capture it by reference and
    // end itself. kept is a second reference to the same int, stored inside the handler.
    self = signal.Listen([&, kept = held] {
        self.Reset();
        // Read after the reset on purpose: kept lives in the handler's own captures, so a count of
        // 2 shows they were not destroyed under the running call.
        during = kept.use_count();
    });
    signal.Fire();
    EXPECT_EQ(during, 2) << "a handler ending itself still runs to its end";
    EXPECT_EQ(held.use_count(), 1) << "ended inside a firing";
}

TEST(SignalTest, AHandlerStartedWhileItFiresHearsTheNextFiring) {
    Signal<> signal;
    Calls calls;
    std::optional<Connection> late;
    Connection first = signal.Listen([&] {
        calls.push_back("first");
        // The optional makes the handler subscribe just once. In the first firing late is added
        // but not called; in the second it is already set, and the new handler is heard after
        // "first".
        if (!late) late = signal.Listen([&] { calls.push_back("late"); });
    });
    signal.Fire();
    signal.Fire();
    EXPECT_EQ(calls, (Calls{"first", "first", "late"}));
}

TEST(SignalTest, AHandlerFiringItAgainReachesOnlyTheLiving) {
    Signal<int> signal;
    Calls calls;
    // Both are declared before the handlers because the first handler captures b by reference
    // before b is assigned.
    Connection a, b;
    a = signal.Listen([&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        if (depth == 0) {
            b.Reset();
            // Only depth 0 fires again, so the recursion stops at one level. b is ended before the
            // inner firing, and must stay silent there and also when the outer firing resumes.
            signal.Fire(1);
        }
    });
    b = signal.Listen([&](int depth) { calls.push_back("b" + std::to_string(depth)); });
    signal.Fire(0);
    EXPECT_EQ(calls, (Calls{"a0", "a1"}));
    EXPECT_EQ(signal.Count(), 1u);
}

TEST(SignalTest, AHandlerMayDestroyTheSignalItHears) {
    // Held by pointer so that a handler can destroy the signal while its Fire is still on the
    // stack.
    auto signal = std::make_unique<Signal<>>();
    Calls calls;
    Connection a = signal->Listen([&] {
        calls.push_back("a");
        signal.reset();
    });
    Connection b = signal->Listen([&] { calls.push_back("b"); });
    signal->Fire();
    // Unlike a listener ended by Reset, b is still called here: destroying the signal does not cut
    // short the firing that is under way.
    EXPECT_EQ(calls, (Calls{"a", "b"})) << "the firing in progress ends as it began";
    EXPECT_FALSE(a.Connected());
    EXPECT_FALSE(b.Connected());
}

TEST(SignalTest, AThrowingHandlerLeavesTheListConsistent) {
    Signal<> signal;
    int later = 0;
    Connection thrower;
    thrower = signal.Listen([&] {
        // Ending itself first means a removal is still outstanding when the exception leaves Fire,
        // and that removal must not be lost.
        thrower.Reset();
        throw std::runtime_error("boom");
    });
    Connection other = signal.Listen([&] { ++later; });
    EXPECT_THROW(signal.Fire(), std::runtime_error);
    EXPECT_EQ(signal.Count(), 1u);
    // The first firing stopped at the throw, before the second handler was reached, so later
    // becomes 1 only through this one. It also shows that the signal can fire again after an
    // exception.
    signal.Fire();
    EXPECT_EQ(later, 1);
}

// A handler bound to a life (a component's LifeToken) ends with it even while its connection is held.
struct LifeCase {
    const char* name;
    bool bound;
    bool lifeEnds;
    // Calls expected over two firings, with the life ending between them if the row says so. A 2
    // therefore also means that the subscription is still alive at the end.
    int heard;
};

TEST(SignalTest, AHandlerBoundToALifeEndsWithIt) {
    const LifeCase cases[] = {
        {"unbound", false, true, 2},
        {"bound, alive", true, false, 2},
        {"bound, ended", true, true, 1},
    };
    for (const LifeCase& k : cases) {
        SCOPED_TRACE(k.name);
        Signal<> signal;
        auto life = std::make_shared<int>(0);
        int heard = 0;
        // An empty weak_ptr means "bound to nothing". It reports expired just like one whose
        // object has died, so the signal has to tell the two apart for the "unbound" row to hear
        // both firings.
        Connection c = signal.Listen([&] { ++heard; }, k.bound ? std::weak_ptr<void>(life) : std::weak_ptr<void>());
        signal.Fire();
        if (k.lifeEnds) life.reset();
        signal.Fire();
        EXPECT_EQ(heard, k.heard);
        // Checked after the second firing, so the test does not settle whether the count already
        // drops at the moment the life ends.
        EXPECT_EQ(signal.Count(), k.heard == 2 ? 1u : 0u);
        EXPECT_EQ(c.Connected(), k.heard == 2);
    }
}

}  // namespace
