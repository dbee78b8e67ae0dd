#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Material.h"

namespace Engine {

// A polyline of world-space points (or points local to the object when worldSpace is
// false), drawn as a camera-facing ribbon of the given width in the material's colour.
class LineRenderer : public Component {
public:
    std::vector<glm::vec3> points;
    float width = 0.1f;
    bool worldSpace = true;
    bool loop = false;
    MaterialPtr material;   // its main colour; "line" shader when none

    void SetPositions(std::vector<glm::vec3> p) { points = std::move(p); }
    size_t PositionCount() const { return points.size(); }

    int registrySlot = -1;   // owned by RenderRegistry

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
