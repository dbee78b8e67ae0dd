/*
 * Delivers one press to one handler, from a finger already held or from the next one down.
 */
#include "game/tools/StepPress.h"

namespace Kesto::Steps {

void StepPress::Await(Engine::Component& owner, std::function<void(Engine::Finger&)> onPress, Where where) {
    Cancel();
    Engine::Touch& touch = Engine::Touch::Of(owner.GetRuntime());
    onPress_ = std::move(onPress);
    where_ = where;
    for (Engine::Finger* f : touch.Fingers())
        if (f->active && Counts(*f)) {
            Pressed(*f);
            // No listener is connected on this path, so Waiting is false unless the handler began
            // a new wait.
            return;
        }
    down_ = touch.fingerDown.Listen([this](Engine::Finger& f) {
        if (Counts(f)) Pressed(f);
    }, owner.LifeToken());
}

void StepPress::Cancel() { down_.Reset(); }

void StepPress::Pressed(Engine::Finger& finger) {
    // The listener goes first, so one wait yields one press.
    Cancel();
    // The handler may start another wait: it takes its own copy first.
    auto onPress = std::move(onPress_);
    onPress_ = nullptr;
    if (onPress) onPress(finger);
}

}  // namespace Kesto::Steps
