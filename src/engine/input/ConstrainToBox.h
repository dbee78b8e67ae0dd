#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Engine {

// Keeps its object's position inside an axis-aligned box, in world space or in the
// space of the object's parent (local position). Applied after every frame's updates
// and tweens, and at once after each ManualTranslate move on the same object.
class ConstrainToBox : public Component {
public:
    enum class Space { World, Parent };
    Space space = Space::World;
    glm::vec3 center{0.f};
    glm::vec3 size{1.f};   // full extents; a zero extent pins that axis to the centre

    // A world position moved to the nearest point inside the box.
    glm::vec3 Clamp(glm::vec3 world) const;
    // Moves the object inside the box now.
    void Apply();

protected:
    void OnEnable() override { Apply(); }
    void OnAfterUpdate() override { Apply(); }
};

}  // namespace Engine
