/*
 * Converts between world points, uv on a rectangle in the object's local XZ plane, and texels of
 * the paintable texture found on the object or its ancestors.
 */
#include "engine/paint/PaintSurface.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/paint/PaintableTexture.h"

namespace Engine {

PaintableTexture* PaintSurface::Target() {
    if (!target_) target_ = Object().GetComponentInParent<PaintableTexture>();
    return target_;
}

PaintSurface::Hit PaintSurface::Locate(glm::vec3 world) const {
    const Transform& t = GetTransform();
    glm::vec3 local = t.InverseTransformPoint(world);
    Hit hit;
    // The rectangle's middle maps to 0.5: with center.x 0 and size.x 2, local x 0.5 gives 0.5 / 2
    // + 0.5 = 0.75.
    hit.uv = {(local.x - center.x) / size.x + 0.5f, (local.z - center.y) / size.y + 0.5f};
    glm::vec3 up = t.TransformDirection({0.f, 1.f, 0.f});
    // Measured from the point's foot on the plane, taken back to world space, so the object's
    // scale is already accounted for.
    hit.height = glm::dot(world - t.TransformPoint({local.x, 0.f, local.z}), up);
    hit.inside = hit.uv.x >= 0.f && hit.uv.x <= 1.f && hit.uv.y >= 0.f && hit.uv.y <= 1.f;
    return hit;
}

glm::vec3 PaintSurface::UvToWorld(glm::vec2 uv) const {
    return GetTransform().TransformPoint(
        {center.x + (uv.x - 0.5f) * size.x, 0.f, center.y + (uv.y - 0.5f) * size.y});
}

glm::vec2 PaintSurface::UvToTexel(glm::vec2 uv) {
    PaintableTexture* p = Target();
    if (!p) return uv;
    return {uv.x * p->Canvas().Width(), uv.y * p->Canvas().Height()};
}

glm::vec2 PaintSurface::WorldSize() const {
    glm::vec3 s = GetTransform().LossyScale();
    return {std::fabs(size.x * s.x), std::fabs(size.y * s.z)};
}

float PaintSurface::TexelsPerWorldUnit() {
    PaintableTexture* p = Target();
    float world = WorldSize().x;
    return p && world > 0.f ? p->Canvas().Width() / world : 0.f;
}

}  // namespace Engine
