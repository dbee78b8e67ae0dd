/*
 * Schedules the game's reminder and checks its channel, text and time, then moves the clock to
 * show when consuming it takes effect.
 */
#include <gtest/gtest.h>

#include "engine/platform/LocalNotifications.h"
#include "game/services/NotificationCenter.h"
#include "support/SceneHarness.h"

using namespace Kesto;

TEST(NotificationCenterTest, TheReminderGoesOnTheGamesChannelADayAheadAndIsConsumedOnlyOnceDelivered) {
    Testing::SceneHarness h;
    h.Runtime().GetClock().Set({2026, 7, 10, 18, 30, 0});
    auto& service = Engine::LocalNotifications::Of(h.Runtime());
    service.SetNotifier("");
    const int id = NotificationCenter::ScheduleNotif();
    ASSERT_EQ(service.Channels().size(), 1u);
    EXPECT_EQ(service.Channels()[0].id, "kesto_weave_default");
    EXPECT_EQ(service.Channels()[0].name, "Default Channel");
    EXPECT_EQ(service.Channels()[0].importance, 3);
    ASSERT_EQ(service.Entries().size(), 1u);
    const auto& n = service.Entries()[0].notification;
    EXPECT_EQ(n.channel, "kesto_weave_default");
    EXPECT_EQ(n.title, "Purr purr purr~");
    EXPECT_EQ(n.text, "=^._.^= I'm your kitty, please take me home!");
    // 86400 seconds are one day, counted from the clock set above.
    EXPECT_EQ(n.fireTime, h.Runtime().GetClock().UnixSeconds() + 86400);

    NotificationCenter::ConsumePreviousNotif(id);   // not yet delivered: stays
    EXPECT_EQ(service.Status(id), Engine::NotificationStatus::Scheduled);
    // Moves the clock exactly to the fire time, with no second to spare, so a reminder counts as
    // delivered as soon as its time is reached. Consuming it then makes the service forget the id.
    h.Runtime().GetClock().Advance(86400);
    NotificationCenter::ConsumePreviousNotif(id);
    EXPECT_EQ(service.Status(id), Engine::NotificationStatus::Unknown);
}
