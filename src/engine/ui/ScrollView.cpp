/*
 * Scrolls by changing the content's anchored position. Every move goes through ScrollBy, which
 * applies the delta and then the correction from OutOfBounds. BeginDrag holds the inertia back,
 * EndDrag hands over a release velocity, and OnUpdate feeds that velocity to ScrollBy while it
 * decays.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"

namespace Engine {

void ScrollView::SetContent(LayoutRect* content) {
    content_ = content;
    // The token lets Content() return null once the content is gone, so content_ is to be used
    // only after that check.
    contentLife_ = content ? content->LifeToken() : std::weak_ptr<void>();
}

glm::vec2 ScrollView::OutOfBounds() const {
    auto* view = Object().GetComponent<LayoutRect>();
    if (!Content() || !view) return glm::vec2(0.f);
    // The content's rectangle in the viewport's space (content is a direct child).
    const UiRect vr = view->Rect();
    const UiRect local = content_->ComputeRect(vr);
    // The local origin is the content's pivot. Only its position is taken from the matrix, so the
    // content's own scale and rotation do not count in the bounds.
    const glm::vec2 pivotPos = UiApply(content_->ComputeLocalMatrix(vr), glm::vec2(0.f));
    const UiRect cr{local.min + pivotPos, local.max + pivotPos};
    glm::vec2 fix(0.f);
    for (int a = 0; a < 2; ++a) {
        const float viewSize = vr.max[a] - vr.min[a];
        const float size = cr.max[a] - cr.min[a];
        if (a == 1) {
            // Vertical lists start at the top: short content sits at the top edge.
            if (size <= viewSize || cr.max[a] < vr.max[a]) fix[a] = vr.max[a] - cr.max[a];
            else if (cr.min[a] > vr.min[a]) fix[a] = vr.min[a] - cr.min[a];
        } else {
            if (size <= viewSize || cr.min[a] > vr.min[a]) fix[a] = vr.min[a] - cr.min[a];
            else if (cr.max[a] < vr.max[a]) fix[a] = vr.max[a] - cr.max[a];
        }
    }
    return fix;
}

void ScrollView::ScrollBy(glm::vec2 delta) {
    if (!Content()) return;
    if (!horizontal_) delta.x = 0.f;
    if (!vertical_) delta.y = 0.f;
    content_->SetAnchoredPosition(content_->AnchoredPosition() + delta);
    glm::vec2 fix = OutOfBounds();
    // A disabled axis is left out of the correction too, so its position is never touched here.
    if (!horizontal_) fix.x = 0.f;
    if (!vertical_) fix.y = 0.f;
    content_->SetAnchoredPosition(content_->AnchoredPosition() + fix);
    for (int a = 0; a < 2; ++a)
        if (std::abs(fix[a]) > 1e-4f) velocity_[a] = 0.f;
}

void ScrollView::BeginDrag() {
    dragging_ = true;
    velocity_ = glm::vec2(0.f);
}

void ScrollView::EndDrag(glm::vec2 velocity) {
    dragging_ = false;
    velocity_ = inertia_ ? velocity : glm::vec2(0.f);
    if (!horizontal_) velocity_.x = 0.f;
    if (!vertical_) velocity_.y = 0.f;
}

void ScrollView::OnUpdate() {
    if (dragging_ || (velocity_.x == 0.f && velocity_.y == 0.f)) return;
    const float dt = GetRuntime().DeltaTime();
    // The power of dt makes the decay independent of the frame rate: at the default rate 1000
    // units per second become 135 after one second, in however many steps.
    velocity_ *= std::pow(deceleration_, dt);
    if (std::abs(velocity_.x) < 1.f && std::abs(velocity_.y) < 1.f) {
        velocity_ = glm::vec2(0.f);
        return;
    }
    ScrollBy(velocity_ * dt);
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.f);
}

}  // namespace Engine
