/*
 * Keeps a position inside a box given in world space or in the parent's space. Clamp answers for a
 * world point passed in, while Apply moves the object itself.
 */
#include "engine/input/ConstrainToBox.h"

#include <glm/common.hpp>

#include "engine/core/SceneObject.h"

namespace Engine {

glm::vec3 ConstrainToBox::Clamp(glm::vec3 world) const {
    // glm::clamp needs its lower bound below the upper one, so a negative size is made positive.
    const glm::vec3 half = glm::abs(size) * 0.5f;
    if (space == Space::World) return glm::clamp(world, center - half, center + half);
    Transform* parent = GetTransform().Parent();
    if (!parent) return glm::clamp(world, center - half, center + half);
    glm::vec3 local = parent->InverseTransformPoint(world);
    return parent->TransformPoint(glm::clamp(local, center - half, center + half));
}

void ConstrainToBox::Apply() {
    Transform& t = GetTransform();
    // Working on the local position avoids a trip through the parent's matrices, whose rounding
    // could shift a point already inside.
    if (space == Space::Parent) {
        const glm::vec3 half = glm::abs(size) * 0.5f;
        const glm::vec3 p = t.LocalPosition();
        const glm::vec3 c = glm::clamp(p, center - half, center + half);
        if (c != p) t.SetLocalPosition(c);
        return;
    }
    const glm::vec3 p = t.Position();
    const glm::vec3 c = Clamp(p);
    if (c != p) t.SetPosition(c);
}

}  // namespace Engine
