#pragma once
#include <cstdint>

namespace Kesto {

// The device settings, each under its own key in the save store. Reading a missing key
// gives its default and stores nothing.
class SaveAndLoad {
public:
    static constexpr const char* VIBRATION = "vibration";                    // bool, default true
    static constexpr const char* SOUND = "sound";                            // bool, default true
    static constexpr const char* COLOUR_SYMBOLS = "colour_symbols";          // bool, default false
    static constexpr const char* DAY_ONE_BONUS_REMINDER = "d1_bonus_reminder";  // int, default -1

    static bool ShouldVibrate();
    static bool ToggleVibration();   // stores and returns the new value
    static bool HasSound();
    static bool ToggleSound();       // stores and returns the new value
    // Each yarn colour marked with its own symbol too.
    static bool HasColourSymbols();
    // Stores and returns the new value, and sends "on_colour_symbols_changed" with it (1 or 0)
    // at once, so whatever shows the symbols follows in the same frame.
    static bool ToggleColourSymbols();
    static std::int32_t GetNotificationId();
    static void SetNotificationId(std::int32_t id);
};

}  // namespace Kesto
