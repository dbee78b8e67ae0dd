/*
 * Checks how the stored badge list changes and when the change is announced on the message bus.
 * Each scenario gets a fresh harness, so its save store and listener count start clean. Messages
 * reach the listener during a harness step, so the counts are compared after stepping.
 */
#include <gtest/gtest.h>

#include "engine/bus/MessageBus.h"
#include "engine/save/SaveStore.h"
#include "game/core/Events.h"
#include "game/core/Inventory.h"
#include "support/SceneHarness.h"

using namespace Kesto;

TEST(BadgesTest, AddListsATypeOnceWithoutBroadcast) {
    Testing::SceneHarness h;
    int updates = 0;
    auto sub = Engine::MessageBus::Of(h.Runtime()).Listen(Events::ON_PLAYERDATA_UPDATED, [&](Engine::Message&) { ++updates; });
    EXPECT_TRUE(Badges::GetBadges().empty());
    // The read just above is enough to create the record, even though no badge was added.
    EXPECT_TRUE(h.Runtime().Service<Engine::SaveStore>().KeyExists(Badges::kBADGES));
    Badges::Add("GUN");
    Badges::Add("TABLE");
    Badges::Add("GUN");
    EXPECT_EQ(Badges::GetBadges(), (std::vector<std::string>{"GUN", "TABLE"}));
    // Stepping gives a queued broadcast the chance to arrive; without it a zero count would prove
    // nothing.
    h.Step();
    EXPECT_EQ(updates, 0);
}

TEST(BadgesTest, RemoveWritesAndBroadcastsOnlyWhenEveryNameWasListed) {
    struct Case {
        std::vector<std::string> listed;
        std::vector<std::string> remove;
        std::vector<std::string> after;
        bool broadcast;
    };
    const Case cases[] = {
        {{"GUN", "TABLE"}, {"TABLE"}, {"GUN"}, true},
        {{"GUN"}, {"TABLE"}, {"GUN"}, false},
        {{"GUN", "ART"}, {"ART", "GUN"}, {}, true},
        {{"GUN", "ART"}, {"GUN", "TABLE"}, {"GUN", "ART"}, false},   // stops at the first unknown, writes nothing
        {{}, {"ART"}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.remove));
        Testing::SceneHarness h;
        auto& store = h.Runtime().Service<Engine::SaveStore>();
        int updates = 0;
        auto sub = Engine::MessageBus::Of(h.Runtime()).Listen(Events::ON_PLAYERDATA_UPDATED, [&](Engine::Message&) { ++updates; });
        for (const auto& t : c.listed) Badges::Add(t);
        Badges::Load();   // creates the empty record when nothing was listed
        // Taken after the setup, so the comparison below sees only what the removal did to the
        // stored record.
        const auto before = store.LoadJson(Badges::kBADGES);
        Badges::Remove(c.remove);
        // The removal does not call listeners directly: the count stays 0 here and becomes 1 after
        // the step when every name was listed.
        EXPECT_EQ(updates, 0);
        h.Step();
        EXPECT_EQ(updates, c.broadcast ? 1 : 0);
        EXPECT_EQ(Badges::GetBadges(), c.after);
        if (!c.broadcast) {
            EXPECT_EQ(store.LoadJson(Badges::kBADGES), before);
        }
        store.Reload();   // what reached the file
        EXPECT_EQ(Badges::GetBadges(), c.after);
    }
}
