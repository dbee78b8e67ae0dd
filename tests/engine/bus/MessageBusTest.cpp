/*
 * Checks the two ways of sending on MessageBus: Send calls the listeners before it returns, while
 * SendNextUpdate queues the message until the next harness step. Most listeners append to a shared
 * log, so comparing it pins down who heard what and in which order. The other cases follow the
 * life of a listener, which ends with its Connection or with the component it is bound to, also
 * when listeners are removed or added in the middle of a delivery.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/bus/MessageBus.h"
#include "engine/core/SceneManager.h"
#include "support/SceneHarness.h"

using namespace Engine;

namespace {

using Lines = std::vector<std::string>;

// Gives "b=3" for an int, "b=two" for a text and just "a" for a message with neither.
std::string Describe(const Message& m) {
    if (m.HasInt()) return m.name + "=" + std::to_string(m.Int());
    if (m.HasText()) return m.name + "=" + m.Text();
    return m.name;
}

// Notes the phase in which each message arrives.
struct Watcher : Component {
    // Must be set before the next step, because the first OnStart writes through it.
    Lines* log = nullptr;
    void OnStart() override { log->push_back("start"); }
    void OnUpdate() override { log->push_back("update"); }
};

class MessageBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.Build("S", [](SceneManager&) {});
    }
    MessageBus& Bus() { return h.Runtime().Service<MessageBus>(); }
    MessageBus::Listener Note(const std::string& who) {
        return [this, who](Message& m) { log.push_back(who + ":" + Describe(m)); };
    }
    // A listener held by the test until `held` is cleared.
    void On(const std::string& name, MessageBus::Listener fn) { held.push_back(Bus().Listen(name, std::move(fn))); }
    Testing::SceneHarness h;
    Lines log;
    // Declared last and so destroyed first: the listeners end while the log they write to and the
    // bus still exist.
    std::vector<Connection> held;
};

TEST_F(MessageBusTest, AtOnceInsideSendNextUpdateInTheBusPhaseInSendOrder) {
    auto* w = h.Scenes().CreateObject("w")->AddComponent<Watcher>();
    w->log = &log;
    On("a", Note("L"));
    On("b", Note("L"));
    Bus().SendNextUpdate("a", 1);
    Bus().SendNextUpdate("b", std::string("two"));
    Bus().SendNextUpdate("a");
    Bus().Send("b", 3);
    // Sent last but heard first, since Send doesn't wait behind the three queued messages.
    EXPECT_EQ(log, (Lines{"L:b=3"}));
    h.Step();
    // Before the first-frame calls and the updates of that frame.
    EXPECT_EQ(log, (Lines{"L:b=3", "L:a=1", "L:b=two", "L:a", "start", "update"}));
    EXPECT_EQ(Bus().PendingCount(), 0u);
}

TEST_F(MessageBusTest, MessagesSentDuringDeliveryWaitForTheNextFrame) {
    int frame = 0;
    On("ping", [&](Message& m) {
        log.push_back("ping" + std::to_string(m.Int()) + "@" + std::to_string(h.Runtime().FrameCount()));
        // Sends from inside the delivery of the same name. If the bus took new messages into the
        // running pass, all three pings would arrive in frame 1 instead of frames 1, 2 and 3.
        if (m.Int() < 3) Bus().SendNextUpdate("ping", m.Int() + 1);
    });
    Bus().SendNextUpdate("ping", 1);
    // The fourth step finds nothing queued, as ping 3 sends no successor.
    for (frame = 0; frame < 4; ++frame) h.Step();
    EXPECT_EQ(log, (Lines{"ping1@1", "ping2@2", "ping3@3"}));
}

TEST_F(MessageBusTest, HandledFlagReachesTheSenderAndEveryListenerStillHears) {
    struct Case {
        std::vector<bool> marks;
        bool handled;
    };
    // Each list holds one entry per listener, saying whether it marks the message. One mark
    // anywhere is enough for Send to return true, and no listeners at all gives false.
    const Case cases[] = {{{}, false}, {{false, false}, false}, {{true, false, false}, true}, {{false, false, true}, true}};
    for (const Case& c : cases) {
        // Ends the listeners of the case before, whose captures refer to that case's counters.
        held.clear();
        int heard = 0;
        bool sawHandled = false;
        for (bool mark : c.marks)
            On("m", [&, mark](Message& m) {
                ++heard;
                sawHandled = sawHandled || m.handled;
                if (mark) m.handled = true;
            });
        EXPECT_EQ(Bus().Send("m"), c.handled);
        EXPECT_EQ(heard, static_cast<int>(c.marks.size()));
        // With {false, false, true} the mark comes from the last listener, so nobody sees it set,
        // though the sender does.
        EXPECT_EQ(sawHandled, c.marks.size() > 1 && c.marks.front());  // a later listener sees the flag set
    }
}

TEST_F(MessageBusTest, ListenersRemovedDuringDeliveryAreNeverCalledAgain) {
    int self = 0, other = 0, after = 0;
    Connection selfListener, otherListener;
    // Captures both connections by reference, as neither is filled in yet. The listener ends
    // itself while it is running and also ends the one due next, which must then be skipped in
    // this same delivery.
    selfListener = Bus().Listen("m", [&](Message&) {
        ++self;
        selfListener.Reset();
        otherListener.Reset();
    });
    otherListener = Bus().Listen("m", [&](Message&) { ++other; });
    On("m", [&](Message&) { ++after; });
    Bus().Send("m");
    Bus().SendNextUpdate("m");
    h.Step();
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 0);
    // The untouched listener hears both the direct and the queued message.
    EXPECT_EQ(after, 2);
    EXPECT_EQ(Bus().ListenerCount("m"), 1u);
}

TEST_F(MessageBusTest, ListenerAddedDuringDeliveryHearsTheNextMessage) {
    bool added = false;
    On("m", [&](Message& m) {
        log.push_back("first:" + Describe(m));
        // Registered while message 1 is being delivered, so "late" first hears message 2, after
        // the listener that was there before it.
        if (!added) On("m", Note("late"));
        added = true;
    });
    Bus().Send("m", 1);
    Bus().Send("m", 2);
    EXPECT_EQ(log, (Lines{"first:m=1", "first:m=2", "late:m=2"}));
}

TEST_F(MessageBusTest, EndingListenersInsideADeliveryAndClearPending) {
    On("a", Note("A"));
    On("b", Note("B"));
    // Ending every held listener from inside a delivery silences the rest of it too.
    On("c", [&](Message&) { held.clear(); });
    // Stands behind the clearing listener, so its "C" line must never show up in the log.
    On("c", Note("C"));
    Bus().SendNextUpdate("a");
    Bus().Send("c");
    EXPECT_EQ(Bus().ListenerCount("a"), 0u);
    EXPECT_EQ(Bus().ListenerCount("c"), 0u);
    EXPECT_FALSE(Bus().Send("b"));
    // The queued "a" was sent while A was listening, yet A2 gets it: listeners are looked up at
    // delivery, not when the message is sent.
    On("a", Note("A2"));
    h.Step();  // pending messages survive their listeners' end
    EXPECT_EQ(log, (Lines{"A2:a"}));
    Bus().SendNextUpdate("a");
    Bus().SendNextUpdate("a");
    // A2 is still listening, so the unchanged log after the next step is due to the clearing
    // alone.
    Bus().ClearPending();
    EXPECT_EQ(Bus().PendingCount(), 0u);
    h.Step();
    EXPECT_EQ(log, (Lines{"A2:a"}));
}

TEST_F(MessageBusTest, ConnectionRemovesItsListenerWhenItGoes) {
    Connection outer;
    {
        Connection sub = Bus().Listen("m", Note("sub"));
        EXPECT_TRUE(sub.Connected());
        Bus().Send("m", 1);
        outer = std::move(sub);  // ownership moves; the moved-from one removes nothing
        EXPECT_FALSE(sub.Connected());
    }
    // `sub` has gone out of scope, but its listener lives on in `outer` and still hears this.
    Bus().Send("m", 2);
    Connection replaced = Bus().Listen("m", Note("old"));
    replaced = Bus().Listen("m", Note("new"));  // assigning drops the old listener
    Bus().Send("m", 3);
    outer.Reset();
    replaced.Reset();
    Bus().Send("m", 4);
    EXPECT_EQ(log, (Lines{"sub:m=1", "sub:m=2", "sub:m=3", "new:m=3"}));
    EXPECT_EQ(Bus().ListenerCount("m"), 0u);
}

}  // namespace

namespace {

// A listener bound to a component's life: its connection may outlive the component's end (a
// member until the storage goes), the listener does not.
struct BoundListener : Component {
    // Filled in by the test before the first message, because the listener writes through it.
    int* heard = nullptr;
    Connection listening;
    void OnCreate() override {
        // The life token ties the listener to this component, so it ends even while `listening`
        // still exists.
        listening = MessageBus::Of(GetRuntime()).Listen("m", [this](Message&) { ++*heard; }, LifeToken());
    }
};

TEST_F(MessageBusTest, AListenerBoundToAComponentEndsWhenItIsDestroyed) {
    int heard = 0;
    SceneObject* o = h.Scenes().CreateObject("o");
    o->SetActive(false);
    auto* bound = o->AddComponent<BoundListener>();
    bound->heard = &heard;
    o->SetActive(true);
    Bus().Send("m");
    EXPECT_EQ(heard, 1);
    o->RemoveComponent(bound);   // destroyed; its storage stays with the object
    Bus().Send("m");
    EXPECT_EQ(heard, 1);
    // The listener is taken off the bus, not merely passed over when a message comes.
    EXPECT_EQ(Bus().ListenerCount("m"), 0u);
}

}  // namespace
