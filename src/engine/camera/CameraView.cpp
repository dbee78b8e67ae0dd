/*
 * Holds the camera mathematics: lens widening for narrow screens, view and projection matrices,
 * and conversion between pixels and world space. The two conversions are built on the same
 * half-angle tangent and aspect, so they undo each other for points in front of the camera and
 * must be changed together.
 */
#include "engine/camera/CameraView.h"

#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

float CameraView::FieldOfViewAt(float fov, float aspect) {
    // Written as a negation so that a NaN aspect also returns the lens unchanged.
    if (!(aspect > 0.f) || aspect >= kFullWidthAspect) return fov;
    // Width seen is proportional to tan(fov / 2) * aspect, so the tangent grows as the aspect
    // shrinks: 60 degrees at aspect 0.5 gives 0.577 * 1.125 = 0.65, about 66 degrees.
    const float t = std::tan(glm::radians(fov) * 0.5f) * kFullWidthAspect / aspect;
    return glm::degrees(2.f * std::atan(t));
}

CameraView CameraView::From(const Transform& pose, float fov, float nearClip, float farClip, float aspect) {
    CameraView v;
    v.position = pose.Position();
    v.rotation = pose.Rotation();
    v.fieldOfView = fov;
    v.nearClip = nearClip;
    v.farClip = farClip;
    v.aspect = aspect;
    return v;
}

glm::mat4 CameraView::ViewMatrix() const {
    // The inverse of the camera's rigid pose; view space keeps +Z forward.
    glm::mat4 rot = glm::mat4_cast(glm::conjugate(rotation));
    // The translation applies first, bringing the camera to the origin before the world is turned
    // around it.
    return rot * glm::translate(glm::mat4(1.f), -position);
}

glm::mat4 CameraView::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Ray CameraView::ScreenPointToRay(glm::vec2 screen, glm::vec2 screenSize) const {
    // Maps pixels to -1..1: on a 1000 pixel width, 750 gives 0.5. An empty screen uses the centre.
    const float nx = screenSize.x > 0 ? 2.f * screen.x / screenSize.x - 1.f : 0.f;
    const float ny = screenSize.y > 0 ? 2.f * screen.y / screenSize.y - 1.f : 0.f;
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    glm::vec3 local(nx * t * aspect, ny * t, 1.f);
    return Ray{position, glm::normalize(rotation * local)};
}

glm::vec3 CameraView::WorldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const {
    glm::vec3 v = glm::conjugate(rotation) * (world - position);
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point level with the camera has no projection, so it gets the screen centre at depth 0
    // instead of a division by zero.
    if (std::abs(v.z) < 1e-12f) return {screenSize * 0.5f, 0.f};
    const float nx = v.x / (v.z * t * aspect);
    const float ny = v.y / (v.z * t);
    return {(nx + 1.f) * 0.5f * screenSize.x, (ny + 1.f) * 0.5f * screenSize.y, v.z};
}

CameraView CameraView::Blend(const CameraView& a, const CameraView& b, float t) {
    CameraView out;
    out.position = glm::mix(a.position, b.position, t);
    out.rotation = glm::slerp(a.rotation, b.rotation, t);
    // t is not clamped here; values outside 0..1 extrapolate the lens.
    out.fieldOfView = a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t;
    out.nearClip = a.nearClip + (b.nearClip - a.nearClip) * t;
    out.farClip = a.farClip + (b.farClip - a.farClip) * t;
    out.aspect = a.aspect + (b.aspect - a.aspect) * t;
    return out;
}

}  // namespace Engine
