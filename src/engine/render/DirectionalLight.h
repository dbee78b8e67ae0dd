#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Engine {

// A light shining along its object's +Z. The first live one lights the scene.
class DirectionalLight : public Component {
public:
    glm::vec3 color{1.f, 0.97f, 0.92f};
    float intensity = 0.8f;

    int registrySlot = -1;   // owned by RenderRegistry

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
