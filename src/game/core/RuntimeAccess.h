#pragma once
#include <stdexcept>

#include "engine/core/Runtime.h"

namespace Kesto {

// The game's static services (SaveAndLoad, SoundAndHapticManager, AnalyticsManager,
// the player record) reach the engine through the running runtime.
inline Engine::Runtime& CurrentRuntime() {
    Engine::Runtime* r = Engine::Runtime::Current();
    if (!r) throw std::logic_error("no engine runtime is running");
    return *r;
}

}  // namespace Kesto
