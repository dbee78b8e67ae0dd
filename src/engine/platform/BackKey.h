#pragma once
#include "engine/bus/MessageBus.h"
#include "engine/core/Runtime.h"

namespace Engine::BackKey {

// Escape on the desktop, the back key or gesture on a phone: every platform sends the same
// message, delivered in the bus phase of the next frame, and the game decides what it means.
inline constexpr const char* kPressed = "on_back_pressed";

inline void Press(Runtime& runtime) { MessageBus::Of(runtime).SendNextUpdate(kPressed); }

}  // namespace Engine::BackKey
