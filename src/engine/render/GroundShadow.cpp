/*
 * Places, turns, scales and fades a shadow object each frame from its caster's height above a
 * ground plane and the first registered light. Cast supplies both transforms and their life
 * tokens; until it is called, or once either object is gone, OnAfterUpdate changes nothing.
 */
#include "engine/render/GroundShadow.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace Engine {

void GroundShadow::OnCreate() {
    renderer_ = GetComponent<MeshRenderer>();
    if (renderer_) renderer_->onGround = true;
}

void GroundShadow::Cast(Transform& caster, Transform& ground) {
    caster_ = &caster;
    ground_ = &ground;
    casterLife_ = caster.Object().LifeToken();
    groundLife_ = ground.Object().LifeToken();
}

void GroundShadow::OnAfterUpdate() {
    if (!caster_ || casterLife_.expired() || groundLife_.expired()) return;
    const Transform* caster = caster_;
    const Transform* ground = ground_;
    const glm::vec3 up = glm::normalize(ground->Up());
    const glm::vec3 at = caster->Position();
    const float height = std::max(0.f, glm::dot(at - ground->Position(), up));
    // The light's way down onto the ground; straight down without a light, or one that grazes it.
    glm::vec3 travel = -up;
    const RenderRegistry& lights = GetRuntime().Service<RenderRegistry>();
    if (!lights.lights.empty()) {
        const glm::vec3 d = glm::normalize(lights.lights.front()->GetTransform().Forward());
        // Keeps the divisor below at 0.2 or more, so a low light cannot throw the shadow far off;
        // one shining upwards is ignored too.
        if (glm::dot(d, up) < -0.2f) travel = d;
    }
    const glm::vec3 along = travel - up * glm::dot(travel, up);   // the light's way across the ground
    const glm::vec3 hit = at + travel * (height / -glm::dot(travel, up));
    // Projecting onto the plane matters when the caster is below it: height is then 0 and hit is
    // still at the caster.
    const glm::vec3 spot = hit - up * glm::dot(hit - ground->Position(), up) + along * (0.15f * size.y) + up * lift;
    glm::vec3 forward = caster->Forward() - up * glm::dot(caster->Forward(), up);
    // A caster facing straight along up has no direction across the ground, and normalizing zero
    // would give NaN.
    if (glm::dot(forward, forward) < 1e-8f) forward = glm::cross(up, glm::vec3(1.f, 0.f, 0.f));
    Transform& t = GetTransform();
    t.SetPosition(spot);
    t.SetRotation(LookRotation(glm::normalize(forward), up));
    const float grow = 1.f + 0.35f * height;
    t.SetLocalScale({size.x * grow, 1.f, size.y * grow});
    if (renderer_) renderer_->tint.a = darkness * std::clamp(1.f - height / std::max(1e-3f, fadeHeight), 0.f, 1.f);
}

}  // namespace Engine
