#pragma once
#include "engine/bus/MessageBus.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputActivity.h"

namespace Engine::BackKey {

// Escape on the desktop, the back key or gesture on a phone: every platform sends the same
// message, delivered in the bus phase of the next frame, and the game decides what it means.
inline constexpr const char* kPressed = "on_back_pressed";

inline void Press(Runtime& runtime) {
    InputActivity::Of(runtime).Note();
    MessageBus::Of(runtime).SendNextUpdate(kPressed);
}

// Whether back means something in the game now (a popup is open, say). A browser keeps a
// history entry of its own only while it does: its back button then closes the popup, and
// otherwise leaves the page as a player expects.
struct State {
    explicit State(Runtime&) {}
    bool wanted = false;
};

inline void SetWanted(Runtime& runtime, bool wanted) { runtime.Service<State>().wanted = wanted; }
inline bool Wanted(const Runtime& runtime) {
    const State* state = runtime.FindService<State>();
    return state && state->wanted;
}

}  // namespace Engine::BackKey
