#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/input/Touch.h"

namespace Kesto::Steps {

// A step's or a tool's wait for the player's press: the next finger that comes down, or a
// finger already held when the wait begins, which counts as the press at once. So a finger
// kept down from the step before starts this one instead of leaving it waiting without a word.
class StepPress {
public:
    StepPress() = default;
    StepPress(const StepPress&) = delete;
    StepPress& operator=(const StepPress&) = delete;

    // Where a press counts: anywhere (a step's first touch), or only off the UI (a tool waiting
    // on the frame, while the yarn selector's guard takes the touches over it).
    enum class Where { Anywhere, OffTheUi };
    // Calls onPress once, with the finger; a wait already running is replaced. The handler
    // goes with the owner.
    void Await(Engine::Component& owner, std::function<void(Engine::Finger&)> onPress, Where where = Where::Anywhere);
    void Cancel();
    bool Waiting() const { return down_.Connected(); }

private:
    void Pressed(Engine::Finger& finger);
    bool Counts(const Engine::Finger& finger) const { return where_ == Where::Anywhere || !finger.overUi; }

    Engine::Connection down_;
    Where where_ = Where::Anywhere;
    std::function<void(Engine::Finger&)> onPress_;
};

}  // namespace Kesto::Steps
