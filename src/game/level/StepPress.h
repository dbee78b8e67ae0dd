#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/input/Touch.h"

namespace Kesto::Steps {

// A step's wait for the player's press: the next finger that comes down, anywhere, or a finger
// already held when the wait begins, which counts as the press at once. So a finger kept down
// from the step before starts this one instead of leaving it waiting without a word.
class StepPress {
public:
    StepPress() = default;
    StepPress(const StepPress&) = delete;
    StepPress& operator=(const StepPress&) = delete;
    ~StepPress() { Cancel(); }

    // Calls onPress once, with the finger; a wait already running is replaced. The handler
    // goes with the owner.
    void Await(Engine::Component& owner, std::function<void(Engine::Finger&)> onPress);
    void Cancel();
    bool Waiting() const { return id_ != 0; }

private:
    void Pressed(Engine::Finger& finger);

    Engine::Touch* touch_ = nullptr;
    Engine::SubscriptionId id_ = 0;
    std::function<void(Engine::Finger&)> onPress_;
};

}  // namespace Kesto::Steps
