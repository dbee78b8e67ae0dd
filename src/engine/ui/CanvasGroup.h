#pragma once
#include "engine/ui/UiElement.h"

namespace Engine {

// Settings for a whole subtree: its alpha multiplies every colour below, and it can make the
// subtree ignore fingers (not interactable: buttons below do not click; not blocking: the
// graphics below are not over the UI at all).
class CanvasGroup : public UiElement {
public:
    CanvasGroup() : UiElement(UiKind::Group) {}

    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0.f ? 0.f : (a > 1.f ? 1.f : a); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool BlocksTouches() const { return blocksTouches_; }
    void SetBlocksTouches(bool on) { blocksTouches_ = on; }

private:
    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksTouches_ = true;
};

}  // namespace Engine
