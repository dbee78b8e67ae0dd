#pragma once
#include <limits>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Runtime.h"
#include "engine/physics/LayerMask.h"

namespace Engine {

class BoxCollider;

struct RayHit {
    BoxCollider* collider = nullptr;
    glm::vec3 point{0.f};     // world
    glm::vec3 normal{0.f};    // world, unit, facing the ray
    float distance = 0.f;     // world units from the ray's origin
};

// The live colliders of a runtime and queries over them.
class Physics {
public:
    explicit Physics(Runtime&) {}
    static Physics& Of(Runtime& runtime) { return runtime.Service<Physics>(); }

    // The nearest box hit by the ray within maxDistance, among live colliders whose
    // object's layer is in mask. A box the ray starts inside is not hit. direction
    // need not be unit length; a zero direction hits nothing.
    std::optional<RayHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                  float maxDistance = std::numeric_limits<float>::infinity(),
                                  LayerMask mask = LayerMask::All()) const;

    const std::vector<BoxCollider*>& Colliders() const { return colliders_; }

private:
    friend class BoxCollider;
    std::vector<BoxCollider*> colliders_;
};

}  // namespace Engine
