#include "engine/input/InputActivity.h"

#include "engine/input/Touch.h"

namespace Engine {

InputActivity::InputActivity(Runtime& runtime) : runtime_(runtime), pushed_(runtime.Pointer().Pushed()) {
    hook_ = runtime.AddHook(FramePhase::Input, [this] { Count(); });
}

InputActivity::~InputActivity() { runtime_.RemoveHook(hook_); }

void InputActivity::Count() {
    bool active = noted_ || runtime_.Pointer().Pushed() != pushed_;
    // A finger resting on the screen is a player at the controls too.
    if (const Touch* touch = runtime_.FindService<Touch>(); touch && !active)
        for (const Finger* f : touch->Fingers())
            if (f->active) active = true;
    pushed_ = runtime_.Pointer().Pushed();
    noted_ = false;
    idle_ = active ? 0.0 : idle_ + runtime_.UnscaledDeltaTime();
}

}  // namespace Engine
