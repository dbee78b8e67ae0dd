/*
 * Reads and writes the device settings straight through the running runtime's save store, keeping
 * no copy here. Each toggle reads the current value, or its default when the key is missing, and
 * stores the opposite, so a first vibration toggle stores false. Without a running runtime, every
 * call throws std::logic_error.
 */
#include "game/core/SaveAndLoad.h"

#include "engine/bus/MessageBus.h"
#include "engine/save/SaveStore.h"
#include "game/core/Events.h"
#include "game/core/RuntimeAccess.h"

namespace Kesto {

namespace {
Engine::SaveStore& Store() { return CurrentRuntime().Service<Engine::SaveStore>(); }
}  // namespace

bool SaveAndLoad::ShouldVibrate() { return Store().Load<bool>(VIBRATION, true); }

bool SaveAndLoad::ToggleVibration() {
    const bool v = !ShouldVibrate();
    Store().Save(VIBRATION, v);
    return v;
}

bool SaveAndLoad::HasSound() { return Store().Load<bool>(SOUND, true); }

bool SaveAndLoad::ToggleSound() {
    const bool v = !HasSound();
    Store().Save(SOUND, v);
    return v;
}

bool SaveAndLoad::HasColourSymbols() { return Store().Load<bool>(COLOUR_SYMBOLS, false); }

bool SaveAndLoad::ToggleColourSymbols() {
    const bool v = !HasColourSymbols();
    Store().Save(COLOUR_SYMBOLS, v);
    // Sent after the save, so a receiver that calls HasColourSymbols already reads the new value.
    Engine::MessageBus::Of(CurrentRuntime()).Send(Events::COLOUR_SYMBOLS_CHANGED, v ? 1 : 0);
    return v;
}

std::int32_t SaveAndLoad::GetNotificationId() { return Store().Load<std::int32_t>(DAY_ONE_BONUS_REMINDER, -1); }

void SaveAndLoad::SetNotificationId(std::int32_t id) { Store().Save(DAY_ONE_BONUS_REMINDER, id); }

}  // namespace Kesto
