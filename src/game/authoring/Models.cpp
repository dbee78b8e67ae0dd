#include "game/authoring/Models.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Kesto::Models {

Engine::MeshPtr WoodFrame(float burlapSize, float bar, float depth) {
    auto m = std::make_shared<Engine::Mesh>("WoodFrame");
    const float outer = burlapSize + 2 * bar;
    auto horizontal = Engine::Primitives::RoundedBox({outer, bar, depth}, 0.12f, 3);
    auto vertical = Engine::Primitives::RoundedBox({bar, burlapSize, depth}, 0.12f, 3);
    const float edge = burlapSize * 0.5f + bar * 0.5f;
    m->Append(*horizontal, glm::translate(glm::mat4(1.f), {0, edge, 0}));
    m->Append(*horizontal, glm::translate(glm::mat4(1.f), {0, -edge, 0}));
    m->Append(*vertical, glm::translate(glm::mat4(1.f), {edge, 0, 0}));
    m->Append(*vertical, glm::translate(glm::mat4(1.f), {-edge, 0, 0}));
    auto foot = Engine::Primitives::Cylinder(0.28f, 1.4f, 16);
    for (float x : {-edge, edge}) m->Append(*foot, glm::translate(glm::mat4(1.f), {x, -edge - 1.0f, 0}));
    return m;
}

}  // namespace Kesto::Models
