#pragma once
#include <memory>

#include <glm/vec2.hpp>

#include "engine/ui/UiElement.h"

namespace Engine {

class LayoutRect;

// A viewport whose content (a LayoutRect, a direct child) the finger drags. What lies below
// it is clipped to its rectangle. A drag starts once the finger has moved beyond a small
// threshold; from then on the press is no longer a tap, so the button under it does not
// click. The content stays inside the viewport (no overscroll); with inertia on it keeps
// sliding after the release and slows down.
class ScrollView : public UiElement {
public:
    ScrollView() : UiElement(UiKind::Scroll) {}

    LayoutRect* Content() const { return contentLife_.expired() ? nullptr : content_; }
    void SetContent(LayoutRect* content);
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    // Fraction of the speed left after one second of sliding.
    float DecelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float r) { deceleration_ = r; }

    glm::vec2 Velocity() const { return velocity_; }   // canvas units per second
    void StopMovement() { velocity_ = glm::vec2(0.f); }
    bool IsDragging() const { return dragging_; }

    // Moves the content by delta (canvas units, own space) along the enabled axes, kept inside.
    void ScrollBy(glm::vec2 delta);
    // By the UI input.
    void BeginDrag();
    void EndDrag(glm::vec2 velocity);

protected:
    void OnUpdate() override;
    void OnDisable() override;

private:
    // The move that brings the content back inside the viewport.
    glm::vec2 OutOfBounds() const;

    LayoutRect* content_ = nullptr;
    std::weak_ptr<void> contentLife_;
    bool vertical_ = true;
    bool horizontal_ = false;
    bool inertia_ = true;
    float deceleration_ = 0.135f;
    glm::vec2 velocity_{0.f};
    bool dragging_ = false;
};

}  // namespace Engine
