#pragma once

namespace Kesto {

// The next-day login-bonus reminder on the device's local notifications.
class NotificationCenter {
public:
    static constexpr const char* kChannelId = "kesto_weave_default";
    static constexpr const char* kTitle = "Purr purr purr~";
    static constexpr const char* kBody = "=^._.^= I'm your kitty, please take me home!";
    static constexpr const char* kIosIdentifier = "kesto_weave_d1_bonus";   // reserved; unused here

    // Registers the channel and schedules the reminder 24 hours from now; returns its id.
    static int ScheduleNotif();
    // Cancels the notification when it has been delivered; otherwise leaves it be.
    static void ConsumePreviousNotif(int id);
};

}  // namespace Kesto
