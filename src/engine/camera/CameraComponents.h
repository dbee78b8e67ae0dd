#pragma once

namespace Engine {

class ComponentRegistry;

// Content names "VirtualCamera" and "Camera"; fields in docs/content-format.md under
// "Physics, camera and drag components".
void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace Engine
