/*
 * Keeps the list of enabled box colliders and finds the nearest one a ray enters. Enabling and
 * disabling a collider edits the list that Raycast walks. For each box the ray is taken into local
 * space, where the box is axis-aligned, and the hit is carried back to world space.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"

namespace Engine {

void BoxCollider::OnEnable() {
    auto& list = Physics::Of(GetRuntime()).colliders_;
    // The search keeps a collider from being listed twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void BoxCollider::OnDisable() {
    auto& list = Physics::Of(GetRuntime()).colliders_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::optional<RayHit> Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                       LayerMask mask) const {
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN lengths and distances are rejected too.
    if (!(len > 0.f) || !(maxDistance >= 0.f)) return std::nullopt;
    const glm::vec3 dir = direction / len;

    std::optional<RayHit> best;
    for (BoxCollider* c : colliders_) {
        if (!mask.Contains(c->Object().Layer())) continue;
        const glm::mat4& toWorld = c->GetTransform().LocalToWorld();
        if (std::abs(glm::determinant(glm::mat3(toWorld))) < 1e-12f) continue;  // flattened: no volume
        const glm::mat4 toLocal = glm::inverse(toWorld);
        // An affine map keeps the ray parameter, so t below is the world distance.
        const glm::vec3 o = glm::vec3(toLocal * glm::vec4(origin, 1.f)) - c->center;
        const glm::vec3 d = glm::vec3(toLocal * glm::vec4(dir, 0.f));
        const glm::vec3 half = glm::abs(c->size) * 0.5f;

        // The ray is inside the box between tNear, the latest entry into any pair of faces, and
        // tFar, the earliest exit. With half 0.5, o.z = -3 and d.z = 1, the z faces give 2.5 and
        // 3.5.
        float tNear = -std::numeric_limits<float>::infinity();
        float tFar = std::numeric_limits<float>::infinity();
        int axis = -1;
        bool miss = false;
        for (int i = 0; i < 3 && !miss; ++i) {
            // Parallel to this pair of faces: the ray misses if it starts outside them, otherwise
            // they set no limit, and the division below is avoided.
            if (std::abs(d[i]) < 1e-12f) {
                if (o[i] < -half[i] || o[i] > half[i]) miss = true;
                continue;
            }
            float t0 = (-half[i] - o[i]) / d[i];
            float t1 = (half[i] - o[i]) / d[i];
            if (t0 > t1) std::swap(t0, t1);
            if (t0 > tNear) {
                tNear = t0;
                axis = i;
            }
            tFar = std::min(tFar, t1);
            if (tNear > tFar) miss = true;
        }
        // Starting inside (tNear < 0) is not a hit, as is a box beyond reach.
        if (miss || axis < 0 || tNear < 0.f || tNear > maxDistance) continue;
        // On equal distances the collider earlier in the list wins.
        if (best && tNear >= best->distance) continue;

        glm::vec3 localNormal(0.f);
        // The entry face looks against the ray: moving along +z enters through the -z face.
        localNormal[axis] = d[axis] > 0.f ? -1.f : 1.f;
        // Normals go to world with the inverse transpose (non-uniform scale).
        glm::vec3 n = glm::transpose(glm::mat3(toLocal)) * localNormal;
        RayHit hit;
        hit.collider = c;
        hit.distance = tNear;
        hit.point = origin + dir * tNear;
        hit.normal = glm::normalize(n);
        best = hit;
    }
    return best;
}

}  // namespace Engine
