#pragma once

namespace Engine {

class ComponentRegistry;

// Content names "ManualTranslate", "MultiFingerUpdate" and "ConstrainToBox"; fields in
// docs/content-format.md under "Physics, camera and drag components".
void RegisterDragComponents(ComponentRegistry& registry);

}  // namespace Engine
