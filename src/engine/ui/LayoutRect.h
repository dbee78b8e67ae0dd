#pragma once
#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/UiDrawList.h"
#include "engine/ui/UiElement.h"

namespace Engine {

class UiCanvas;

// The layout rectangle of a UI object, in canvas units (the 1080x1920 reference on screen).
// Its corners follow the parent's rectangle through the anchors (fractions of the parent's
// size, (0,0) its lower-left, (1,1) its upper-right):
//   lower-left  = parent point at anchorMin + OffsetMin()
//   upper-right = parent point at anchorMax + OffsetMax()
// The pivot (a fraction of the own size) is the point the anchored position places, relative
// to the anchor point at the pivot's fraction between the anchors, and the point rotation and
// scale turn about. The object's Transform adds on top of the layout: its local x/y as an
// offset of the pivot, its local rotation and its local scale.
class LayoutRect : public UiElement {
public:
    LayoutRect() : UiElement(UiKind::Rect) {}

    glm::vec2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(glm::vec2 v) { anchorMin_ = v; }
    glm::vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(glm::vec2 v) { anchorMax_ = v; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) { anchorMin_ = min; anchorMax_ = max; }
    glm::vec2 Pivot() const { return pivot_; }
    void SetPivot(glm::vec2 v) { pivot_ = v; }
    // Pivot position relative to the anchor reference point (canvas units).
    glm::vec2 AnchoredPosition() const { return anchoredPosition_; }
    void SetAnchoredPosition(glm::vec2 v) { anchoredPosition_ = v; }
    // Own size minus the size of the anchor rectangle: the full size when both anchors meet.
    glm::vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(glm::vec2 v) { sizeDelta_ = v; }
    // Lower-left corner relative to the lower-left anchor; setting it keeps the upper-right corner.
    glm::vec2 OffsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
    void SetOffsetMin(glm::vec2 v);
    // Upper-right corner relative to the upper-right anchor; setting it keeps the lower-left corner.
    glm::vec2 OffsetMax() const { return anchoredPosition_ + sizeDelta_ * (glm::vec2(1.f) - pivot_); }
    void SetOffsetMax(glm::vec2 v);

    // Shorthands: fill the parent with insets of zero; a fixed size at one anchor point.
    void Stretch();
    void Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size);

    // The rectangle relative to the pivot (canvas units), computed from the parents now.
    UiRect Rect() const;
    glm::vec2 Size() const { UiRect r = Rect(); return r.max - r.min; }
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // Corners (bottom-left, bottom-right, top-right, top-left): screen pixels with z = 0 on a
    // screen overlay, world positions on a world-space overlay.
    std::array<glm::vec3, 4> WorldCorners() const;
    // Maps this rectangle's local space (pivot at the origin) to its overlay's layer space.
    glm::mat3 LayerMatrix() const;

    // Layout math shared with the per-frame pass.
    UiRect ComputeRect(const UiRect& parentRect) const;
    glm::mat3 ComputeLocalMatrix(const UiRect& parentRect) const;

private:
    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 anchoredPosition_{0.f};
    glm::vec2 sizeDelta_{100.f};
};

// 2D affine helpers (column-major 3x3, points as (x, y, 1)).
glm::mat3 UiTranslate(glm::vec2 t);
glm::mat3 UiScale(glm::vec2 s);
// An object's local rotation and scale as seen on the x/y plane, plus its local x/y offset.
glm::mat3 UiTransformMatrix(const SceneObject& object);
inline glm::vec2 UiApply(const glm::mat3& m, glm::vec2 p) { return {m[0][0] * p.x + m[1][0] * p.y + m[2][0], m[0][1] * p.x + m[1][1] * p.y + m[2][1]}; }

}  // namespace Engine
