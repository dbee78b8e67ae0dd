#pragma once
#include "engine/core/Runtime.h"

namespace Engine {

// Drives a runtime without a window: a fixed time step, no rendering, no audio device.
class HeadlessPlatform {
public:
    static constexpr float kStep = 1.f / 60.f;

    explicit HeadlessPlatform(Runtime& runtime, float step = kStep) : runtime_(runtime), step_(step) {}

    void Frame() { runtime_.Tick(step_); }
    // Runs n frames, or fewer when the game asks to quit.
    void Run(long frames) {
        for (long i = 0; i < frames && !runtime_.QuitRequested(); ++i) Frame();
    }
    float Step() const { return step_; }

private:
    Runtime& runtime_;
    float step_;
};

}  // namespace Engine
