/*
 * Works out rectangles and matrices from anchors, pivot and ancestors on request, with nothing
 * cached. ComputeRect and ComputeLocalMatrix do a single step for a given parent rectangle; Rect
 * and LayerMatrix repeat that step up the ancestor chain, and WorldCorners combines both with the
 * canvas. Rectangles are relative to their own pivot, while the matrices carry that pivot into the
 * space above.
 */
#include "engine/ui/LayoutRect.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiCanvas.h"

namespace Engine {

glm::mat3 UiTranslate(glm::vec2 t) {
    glm::mat3 m(1.f);
    // glm indexes the column first, so m[2] is the translation column.
    m[2][0] = t.x;
    m[2][1] = t.y;
    return m;
}

glm::mat3 UiScale(glm::vec2 s) {
    glm::mat3 m(1.f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    return m;
}

glm::mat3 UiTransformMatrix(const SceneObject& object) {
    const Transform& t = object.transform;
    // The rotated x and y axes seen straight on: exact for turns about z, a squash otherwise.
    glm::mat3 r = glm::mat3_cast(t.LocalRotation());
    glm::vec3 s = t.LocalScale();
    glm::vec3 p = t.LocalPosition();
    glm::mat3 m(1.f);
    m[0][0] = r[0][0] * s.x;
    m[0][1] = r[0][1] * s.x;
    m[1][0] = r[1][0] * s.y;
    m[1][1] = r[1][1] * s.y;
    m[2][0] = p.x;
    m[2][1] = p.y;
    return m;
}

void LayoutRect::SetOffsetMin(glm::vec2 v) {
    // Read before sizeDelta_ changes, since it is derived from it. With pivot 0.5, size 100 and
    // position 0 the offsets are -50 and 50; setting the minimum to -70 gives size 120 and
    // position -10, and the maximum is still -10 + 60 = 50.
    glm::vec2 max = OffsetMax();
    sizeDelta_ = max - v;
    anchoredPosition_ = v + sizeDelta_ * pivot_;
}

void LayoutRect::SetOffsetMax(glm::vec2 v) {
    glm::vec2 min = OffsetMin();
    sizeDelta_ = v - min;
    anchoredPosition_ = min + sizeDelta_ * pivot_;
}

void LayoutRect::Stretch() {
    anchorMin_ = glm::vec2(0.f);
    anchorMax_ = glm::vec2(1.f);
    sizeDelta_ = glm::vec2(0.f);
    anchoredPosition_ = glm::vec2(0.f);
}

void LayoutRect::Place(glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    anchorMin_ = anchorMax_ = anchor;
    pivot_ = pivot;
    anchoredPosition_ = position;
    sizeDelta_ = size;
}

UiRect LayoutRect::ComputeRect(const UiRect& parent) const {
    glm::vec2 psize = parent.max - parent.min;
    // A parent 1080 wide with anchors 0 and 1 and a size delta of -40 gives 1040; pivot 0.5 makes
    // that -520 to 520.
    glm::vec2 size = psize * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-size * pivot_, size * (glm::vec2(1.f) - pivot_)};
}

glm::mat3 LayoutRect::ComputeLocalMatrix(const UiRect& parent) const {
    glm::vec2 psize = parent.max - parent.min;
    glm::vec2 aMin = parent.min + psize * anchorMin_;
    glm::vec2 aMax = parent.min + psize * anchorMax_;
    glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot_ + anchoredPosition_;
    // The object's own transform applies first, while the pivot is still the origin, so it turns
    // and scales about the pivot.
    return UiTranslate(pivotPos) * UiTransformMatrix(Object());
}

namespace {

const UiCanvas* RootCanvasOn(const SceneObject& o) {
    const UiCanvas* c = o.GetComponent<UiCanvas>();
    return c && c->IsRoot() ? c : nullptr;
}

// The nearest ancestor's rectangle, and the transforms of rectangle-less objects in between.
const LayoutRect* ParentRectOf(const SceneObject& o, glm::mat3* between) {
    glm::mat3 m(1.f);
    for (SceneObject* p = o.Parent(); p; p = p->Parent()) {
        if (auto* r = p->GetComponent<LayoutRect>()) {
            if (between) *between = m;
            return r;
        }
        // The walk goes upwards, so each further ancestor multiplies from the left and applies
        // after the ones below it.
        m = UiTransformMatrix(*p) * m;
    }
    if (between) *between = m;
    return nullptr;
}

}  // namespace

UiRect LayoutRect::Rect() const {
    // A root screen overlay ignores its own anchors and pivot: its origin is the lower-left corner
    // and its size the canvas size.
    if (const UiCanvas* c = RootCanvasOn(Object()); c && c->IsScreenOverlay()) return {{0.f, 0.f}, c->Size()};
    const LayoutRect* parent = ParentRectOf(Object(), nullptr);
    return ComputeRect(parent ? parent->Rect() : UiRect{});
}

glm::mat3 LayoutRect::LayerMatrix() const {
    if (const UiCanvas* c = RootCanvasOn(Object())) return c->RootMatrix();
    glm::mat3 between(1.f);
    const LayoutRect* parent = ParentRectOf(Object(), &between);
    if (!parent) return ComputeLocalMatrix(UiRect{});
    // Read from right to left: own space to parent, through the objects without a rectangle, then
    // on to the layer.
    return parent->LayerMatrix() * between * ComputeLocalMatrix(parent->Rect());
}

std::array<glm::vec3, 4> LayoutRect::WorldCorners() const {
    UiRect r = Rect();
    glm::mat3 m = LayerMatrix();
    const glm::vec2 local[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    const UiCanvas* canvas = nullptr;
    // The loop does not stop at the first hit, so the topmost root canvas wins.
    for (const SceneObject* o = &Object(); o; o = o->Parent())
        if (auto* c = o->GetComponent<UiCanvas>(); c && c->IsRoot()) canvas = c;
    glm::mat4 world = canvas ? canvas->LayerWorld() : glm::mat4(1.f);
    std::array<glm::vec3, 4> out;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 p = UiApply(m, local[i]);
        out[i] = glm::vec3(world * glm::vec4(p, 0.f, 1.f));
    }
    return out;
}

}  // namespace Engine
