/*
 * Builds placement matrices, copies of shapes baked at a placement, and scene objects that draw a
 * mesh.
 */
#include "game/authoring/MeshParts.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshRenderer.h"

namespace Kesto::MeshParts {

glm::mat4 At(glm::vec3 position, glm::vec3 scale) {
    // The scale is the right-hand factor, so it reaches the vertices first and leaves position
    // unscaled: x 1 at scale 2 and position 3 lands on 5.
    return glm::scale(glm::translate(glm::mat4(1.f), position), scale);
}

Engine::MeshPtr Placed(const std::string& name, const Engine::MeshPtr& shape, const glm::mat4& at) {
    auto m = std::make_shared<Engine::Mesh>(name);
    m->Append(*shape, at);
    return m;
}

Engine::SceneObject* Part(Engine::SceneManager& scenes, Engine::SceneObject* parent, const std::string& name,
                          Engine::MeshPtr mesh, Engine::MaterialPtr material) {
    Engine::SceneObject* o = scenes.CreateObject(name, parent);
    o->AddComponent<Engine::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

}  // namespace Kesto::MeshParts
