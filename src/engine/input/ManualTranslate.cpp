/*
 * Turns a finger's screen movement into a movement on a plane through target_, the place the
 * object is heading for. Translate advances target_ by the difference between two ray hits;
 * without damping it also places the object there, while with damping OnUpdate eases the object
 * towards it. Both pass their result through the object's enabled boxes.
 */
#include "engine/input/ManualTranslate.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/ConstrainToBox.h"

namespace Engine {

namespace {
// Rejects a ray nearly parallel to the plane, which would divide by almost zero, and a plane
// behind the ray's origin. hit is written only on success.
bool HitPlane(const Ray& ray, glm::vec3 point, glm::vec3 normal, glm::vec3& hit) {
    const float d = glm::dot(ray.direction, normal);
    if (std::abs(d) < 1e-6f) return false;
    const float t = glm::dot(point - ray.origin, normal) / d;
    if (t < 0.f) return false;
    hit = ray.At(t);
    return true;
}
}  // namespace

void ManualTranslate::ResetPosition() { target_ = GetTransform().Position(); }

// Boxes are applied in turn, each to the previous result, so the last one wins where they do not
// overlap.
glm::vec3 ManualTranslate::Constrained(glm::vec3 world) const {
    for (ConstrainToBox* c : Object().GetComponents<ConstrainToBox>())
        if (c->Enabled()) world = c->Clamp(world);
    return world;
}

void ManualTranslate::Translate(glm::vec2 fromScreen, glm::vec2 toScreen) {
    if (!IsActiveAndEnabled()) return;
    Camera* cam = camera ? camera : Camera::Main(GetRuntime());
    if (!cam) return;
    const CameraView view = cam->View();
    const Screen& s = GetRuntime().GetScreen();
    const glm::vec2 size(static_cast<float>(s.width), static_cast<float>(s.height));
    // Without damping nothing is pending: start from where others (tweens) left the object.
    if (damping <= 0.f) target_ = GetTransform().Position();
    // The length is tested first because normalizing a zero vector gives no usable direction.
    glm::vec3 normal = glm::length(planeNormal) > 0.f ? glm::normalize(planeNormal) : view.Forward();
    glm::vec3 a, b;
    if (!HitPlane(view.ScreenPointToRay(fromScreen, size), target_, normal, a) ||
        !HitPlane(view.ScreenPointToRay(toScreen, size), target_, normal, b))
        return;
    // Storing the constrained target means a drag beyond the box builds up no excess to undo on
    // the way back.
    target_ = Constrained(target_ + (b - a));
    if (damping <= 0.f) GetTransform().SetPosition(target_);
}

void ManualTranslate::OnUpdate() {
    if (damping <= 0.f) return;
    const glm::vec3 p = GetTransform().Position();
    // The exponential makes easing independent of frame rate: damping 10 over 0.1 s covers about
    // 63% of the gap, in one step or in several.
    const float k = 1.f - std::exp(-damping * GetRuntime().DeltaTime());
    GetTransform().SetPosition(Constrained(p + (target_ - p) * k));
}

}  // namespace Engine
