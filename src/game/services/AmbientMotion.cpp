#include "game/services/AmbientMotion.h"

#include <algorithm>

#include "engine/input/InputActivity.h"

namespace Kesto {

AmbientMotion::AmbientMotion(Engine::Runtime& runtime) : runtime_(runtime) {
    // Made first, so its count of this frame's input is in before Step reads it.
    Engine::InputActivity::Of(runtime);
    hook_ = runtime.AddHook(Engine::FramePhase::Input, [this] { Step(); });
}

AmbientMotion::~AmbientMotion() { runtime_.RemoveHook(hook_); }

void AmbientMotion::Step() {
    const float dt = runtime_.UnscaledDeltaTime();
    if (Engine::InputActivity::Of(runtime_).IdleSeconds() < kRestAfterSeconds)
        level_ = std::min(1.f, level_ + dt / kWakeSeconds);
    else
        level_ = std::max(0.f, level_ - dt / kSettleSeconds);
}

float AmbientMotion::Weight() const { return level_ * level_ * (3.f - 2.f * level_); }

}  // namespace Kesto
