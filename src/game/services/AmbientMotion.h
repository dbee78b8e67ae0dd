#pragma once
#include "engine/core/Runtime.h"

namespace Kesto {

// The one rule for what moves only to look alive (the customer breathing, the start button's
// pulse): full while the player is at the controls; after a few seconds without a touch it
// eases to nothing, so the picture stands still and is not drawn again; any touch, mouse or
// key brings it back at once, easing in from where it rests. Ambient animations scale their
// swing by Weight(); what the player waits on (a tween they started, a popup opening, a
// reward count) never asks.
class AmbientMotion {
public:
    static constexpr double kRestAfterSeconds = 3.0;   // without a touch, then it settles
    static constexpr float kSettleSeconds = 1.0f;      // easing out to the rest pose
    static constexpr float kWakeSeconds = 0.35f;       // easing back in after a touch

    explicit AmbientMotion(Engine::Runtime& runtime);
    ~AmbientMotion();
    AmbientMotion(const AmbientMotion&) = delete;
    AmbientMotion& operator=(const AmbientMotion&) = delete;

    static AmbientMotion& Of(Engine::Runtime& runtime) { return runtime.Service<AmbientMotion>(); }

    // How much of their swing ambient animations show now, in [0, 1]; exactly 0 at rest.
    float Weight() const;

private:
    void Step();

    Engine::Runtime& runtime_;
    Engine::Runtime::HookId hook_ = 0;
    float level_ = 1.f;   // eased into Weight()
};

}  // namespace Kesto
