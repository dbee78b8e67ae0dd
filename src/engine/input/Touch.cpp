/*
 * Turns each frame's raw pointer events into a list of current fingers and the down and up
 * signals. ProcessFrame drops the fingers that lifted last frame, resets the per-frame flags, then
 * hands each event to Handle, which asks MapIndex for a finger index and passes the event to
 * HandleForUi when that finger is the UI's alone. current_ points into the reused entries of
 * fingers_, while uiFingers_ holds the indices the UI owns. Handlers may call SetUiOnly in the
 * middle of an event, so the order of steps in Handle matters.
 */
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
    // A finger that lifted and came down again in the same input phase is still in current_, so it
    // keeps its entry, with up still set when Handle sets down.
    if (Finger* f = FindFinger(index)) return f;
    Finger* free = nullptr;
    for (auto& f : fingers_) {
        if (std::find(current_.begin(), current_.end(), f.get()) == current_.end()) {
            free = f.get();
            break;
        }
    }
    if (!free) {
        // Each Finger has its own allocation, so growing fingers_ leaves the pointers in current_
        // valid.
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
        // Set once per frame, before the events, so several moves add up: from x 10 to 14 to 19 in
        // one frame gives a ScreenDelta of 9.
        f->lastScreenPosition = f->screenPosition;
    }
    if (!runtime_.GetInputSettings().multiTouchEnabled) {
        // Switched off while several touched: only finger 0 stays.
        for (Finger* f : std::vector<Finger*>(current_)) {
            // The active check matters inside the loop: a fingerUp handler that calls SetUiOnly
            // lifts the remaining fingers, and they must not fire a second time.
            if (!f->active || f->index == 0) continue;
            f->active = false;
            f->up = true;
            fingerUp.Fire(*f);
        }
    }
    for (const PointerEvent& e : runtime_.Pointer().Take()) Handle(e);
    // The UI may have changed under fingers that did not move.
    for (Finger* f : current_)
        if (f->active) f->overUi = IsOverUi(f->screenPosition);
}

bool Touch::HeldByUi(int index) const { return std::find(uiFingers_.begin(), uiFingers_.end(), index) != uiFingers_.end(); }

bool Touch::Held(int index) const {
    const Finger* f = FindFinger(index);
    return (f && f->active) || HeldByUi(index);
}

void Touch::SetUiOnly(bool on) {
    if (on == uiOnly_) return;
    uiOnly_ = on;
    if (!on) return;
    for (Finger* f : std::vector<Finger*>(current_)) {
        if (!f->active) continue;
        // Recorded before fingerUp fires, so this finger's later moves and its lift go to
        // HandleForUi even if UI-only mode is off by then.
        if (!HeldByUi(f->index)) uiFingers_.push_back(f->index);
        f->active = false;
        if (f == pendingDown_) {
            // Its down never reached the game: it leaves without an up.
            pendingTaken_ = true;
            current_.erase(std::find(current_.begin(), current_.end(), f));
            continue;
        }
        f->up = true;
        fingerUp.Fire(*f);
    }
}

void Touch::HandleForUi(const PointerEvent& e, int index) {
    if (e.kind == PointerEvent::Kind::Down) {
        if (!HeldByUi(index)) uiFingers_.push_back(index);
        uiFinger_ = Finger{};
        uiFinger_.index = index;
        uiFinger_.startScreenPosition = e.position;
        uiFinger_.downTime = runtime_.Time();
        uiFinger_.down = true;
    }
    uiFinger_.index = index;
    uiFinger_.lastScreenPosition = uiFinger_.screenPosition;
    uiFinger_.screenPosition = e.position;
    uiFinger_.active = e.kind != PointerEvent::Kind::Up;
    uiFinger_.up = !uiFinger_.active;
    uiFinger_.overUi = IsOverUi(e.position);
    // The lift ends the UI's ownership, so the next press of this index goes to the game unless
    // uiOnly_ is on.
    if (e.kind == PointerEvent::Kind::Up)
        if (auto it = std::find(uiFingers_.begin(), uiFingers_.end(), index); it != uiFingers_.end()) uiFingers_.erase(it);
    if (uiHandler_) uiHandler_(e, uiFinger_);
}

int Touch::MapIndex(const PointerEvent& e) {
    const bool multi = runtime_.GetInputSettings().multiTouchEnabled;
    const bool zeroHeld = Held(0);
    // The choice is dropped at the first event after finger 0 is free, not at the lift itself.
    if (!zeroHeld) singleRawFinger_ = -1;
    if (singleRawFinger_ >= 0) {
        // Finger 0 belongs to the raw finger chosen while single, even if the switch changed since.
        if (e.finger == singleRawFinger_) return 0;
        if (!multi || e.finger == 0) return -1;
        return e.finger;
    }
    if (multi) return e.finger;
    if (zeroHeld) return e.finger == 0 ? 0 : -1;   // down since multi-touch was on
    if (e.kind != PointerEvent::Kind::Down) return -1;
    // With multi-touch off, if raw finger 3 presses first it becomes finger 0, and raw finger 5
    // gets -1 until 3 lifts.
    singleRawFinger_ = e.finger;
    return 0;
}

void Touch::Handle(const PointerEvent& e) {
    const int index = MapIndex(e);
    if (index < 0) return;
    if (uiOnly_ || HeldByUi(index)) {
        HandleForUi(e, index);
        return;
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
        }
    }

    if (e.kind == PointerEvent::Kind::Down) {
        // Set just around the UI handler's call, so SetUiOnly can tell a press the game has not
        // heard of from one whose fingerDown has fired.
        pendingDown_ = f;
        pendingTaken_ = false;
    }
    if (uiHandler_) uiHandler_(e, *f);
    pendingDown_ = nullptr;
    // SetUiOnly has already taken the finger out of current_, so firing fingerDown now would
    // announce a finger that is not current.
    if (pendingTaken_) {
        pendingTaken_ = false;
        return;
    }
    if (e.kind == PointerEvent::Kind::Down) fingerDown.Fire(*f);
    else if (e.kind == PointerEvent::Kind::Up) fingerUp.Fire(*f);
}

}  // namespace Engine
