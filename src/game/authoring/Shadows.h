#pragma once
#include <glm/vec2.hpp>

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace Kesto::Shadows {

// A soft shadow of caster on the ground (the plane through ground's position, square to its
// up), made as a child of parent, size in parent's units at contact, lift above the ground.
Engine::SceneObject* Under(Engine::SceneManager& scenes, Engine::SceneObject* parent, Engine::Transform& caster,
                           Engine::Transform& ground, glm::vec2 size, float darkness = 0.35f, float lift = 0.01f);

}  // namespace Kesto::Shadows
