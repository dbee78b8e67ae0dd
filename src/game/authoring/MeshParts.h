// The authoring files' helpers for models built of parts: placements, placed shapes, drawn parts.
#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/SceneManager.h"
#include "engine/core/Material.h"
#include "engine/render/Mesh.h"

namespace Kesto::MeshParts {

// Moved to position, then scaled (about the moved origin).
glm::mat4 At(glm::vec3 position, glm::vec3 scale = glm::vec3(1.f));

// A mesh of its own, named name, holding shape placed at `at`.
Engine::MeshPtr Placed(const std::string& name, const Engine::MeshPtr& shape, const glm::mat4& at);

// A child of parent (a root when null) that draws mesh with material.
Engine::SceneObject* Part(Engine::SceneManager& scenes, Engine::SceneObject* parent, const std::string& name,
                          Engine::MeshPtr mesh, Engine::MaterialPtr material);

}  // namespace Kesto::MeshParts
