/*
 * Schedules a reminder through the device's notification service and cancels it by id; the caller
 * must keep that id, as none is stored here.
 */
#include "game/services/NotificationCenter.h"

#include "engine/platform/LocalNotifications.h"
#include "game/core/RuntimeAccess.h"

namespace Kesto {

int NotificationCenter::ScheduleNotif() {
    auto& rt = CurrentRuntime();
    auto& service = Engine::LocalNotifications::Of(rt);
    // Registered first because the notification refers to the channel by kChannelId.
    service.RegisterChannel({kChannelId, "Default Channel", "Generic notifications", 3});
    return service.Schedule({kChannelId, kTitle, kBody, rt.GetClock().UnixSeconds() + 24 * 60 * 60});
}

void NotificationCenter::ConsumePreviousNotif(int id) {
    auto& service = Engine::LocalNotifications::Of(CurrentRuntime());
    if (service.Status(id) == Engine::NotificationStatus::Delivered) service.Cancel(id);
}

}  // namespace Kesto
