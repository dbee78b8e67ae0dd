#pragma once
#include "engine/core/Runtime.h"

namespace Engine {

// How long the player has left the controls alone: no finger event, no finger held, and
// nothing the platform reported (a key, the mouse moving without a button). Counted in the
// input phase of each frame in real (unscaled) steps.
class InputActivity {
public:
    explicit InputActivity(Runtime& runtime);
    ~InputActivity();
    InputActivity(const InputActivity&) = delete;
    InputActivity& operator=(const InputActivity&) = delete;

    static InputActivity& Of(Runtime& runtime) { return runtime.Service<InputActivity>(); }

    // The player did something the pointer queue does not carry; counts from this frame's
    // input phase (or the next one when that has run).
    void Note() { noted_ = true; }
    // Seconds since the last activity; 0 in a frame that had some.
    double IdleSeconds() const { return idle_; }

private:
    void Count();

    Runtime& runtime_;
    Runtime::HookId hook_ = 0;
    unsigned long pushed_ = 0;
    bool noted_ = false;
    double idle_ = 0.0;
};

}  // namespace Engine
