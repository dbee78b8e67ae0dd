#include "engine/input/Touch.h"

#include <algorithm>

namespace Engine {

Touch::Touch(Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime_.AddHook(FramePhase::Input, [this] { ProcessFrame(); });
}

Touch::~Touch() { runtime_.RemoveHook(hook_); }

Finger* Touch::FindFinger(int index) const {
    for (Finger* f : current_)
        if (f->index == index) return f;
    return nullptr;
}

std::vector<Finger*> Touch::ActiveFingers(bool ignoreStartedOverUi) const {
    std::vector<Finger*> out;
    for (Finger* f : current_)
        if (f->active && !(ignoreStartedOverUi && f->startedOverUi)) out.push_back(f);
    return out;
}

Finger* Touch::Acquire(int index) {
    if (Finger* f = FindFinger(index)) return f;
    Finger* free = nullptr;
    for (auto& f : fingers_) {
        if (std::find(current_.begin(), current_.end(), f.get()) == current_.end()) {
            free = f.get();
            break;
        }
    }
    if (!free) {
        fingers_.push_back(std::make_unique<Finger>());
        free = fingers_.back().get();
    }
    *free = Finger{};
    free->index = index;
    auto at = std::find_if(current_.begin(), current_.end(), [&](Finger* f) { return f->index > index; });
    current_.insert(at, free);
    return free;
}

void Touch::ProcessFrame() {
    // Fingers lifted last frame leave; the others start the frame where they were.
    current_.erase(std::remove_if(current_.begin(), current_.end(), [](Finger* f) { return !f->active; }),
                   current_.end());
    for (Finger* f : current_) {
        f->down = f->up = false;
        f->lastScreenPosition = f->screenPosition;
    }
    for (const PointerEvent& e : runtime_.Pointer().Take()) Handle(e);
    // The UI may have changed under fingers that did not move.
    for (Finger* f : current_)
        if (f->active) f->overUi = IsOverUi(f->screenPosition);
}

void Touch::Handle(const PointerEvent& e) {
    int index = e.finger;
    if (!runtime_.GetInputSettings().multiTouchEnabled) {
        if (singleRawFinger_ < 0 || !FindFinger(0) || !FindFinger(0)->active) {
            if (e.kind != PointerEvent::Kind::Down) return;
            singleRawFinger_ = e.finger;
        } else if (e.finger != singleRawFinger_) {
            return;
        }
        index = 0;
    }

    Finger* f = nullptr;
    if (e.kind == PointerEvent::Kind::Down) {
        f = FindFinger(index);
        if (f && f->active) {
            // A second press without a release: treat as a move.
            f->screenPosition = e.position;
            f->overUi = IsOverUi(e.position);
            return;
        }
        f = Acquire(index);
        f->active = true;
        f->down = true;
        f->screenPosition = f->lastScreenPosition = f->startScreenPosition = e.position;
        f->downTime = runtime_.Time();
        f->overUi = f->startedOverUi = IsOverUi(e.position);
    } else {
        f = FindFinger(index);
        if (!f || !f->active) return;
        f->screenPosition = e.position;
        f->overUi = IsOverUi(e.position);
        if (e.kind == PointerEvent::Kind::Up) {
            f->active = false;
            f->up = true;
            if (!runtime_.GetInputSettings().multiTouchEnabled) singleRawFinger_ = -1;
        }
    }

    if (uiHandler_) uiHandler_(e, *f);
    if (e.kind == PointerEvent::Kind::Down) fingerDown.Fire(*f);
    else if (e.kind == PointerEvent::Kind::Up) fingerUp.Fire(*f);
}

}  // namespace Engine
