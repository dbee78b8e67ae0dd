#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Engine {

// A box in its object's local space (so it turns and scales with the object).
// Ray casts see it while it is enabled and its object is active in the hierarchy.
class BoxCollider : public Component {
public:
    glm::vec3 center{0.f};   // local units
    glm::vec3 size{1.f};     // local units, full extents

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
