#pragma once

namespace Engine {

class ComponentRegistry;

// Content name "BoxCollider"; fields in docs/content-format.md under "Physics, camera and
// drag components".
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace Engine
