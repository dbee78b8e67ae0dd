#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Engine {

class Camera;

// Moves its object by a finger's movement on a plane seen through a camera: the
// world point under the finger stays under the finger. The plane passes through
// the object. Switched on and off with SetEnabled; a disabled one ignores input.
// Any enabled ConstrainToBox on the same object is applied after each move.
class ManualTranslate : public Component {
public:
    glm::vec3 planeNormal{0.f};  // world normal of the drag plane; zero: the plane faces the camera
    float damping = 0.f;         // per second; 0 moves at once, else the object eases towards the finger
    Camera* camera = nullptr;    // nullptr: the main camera

    // Moves by the world movement that carries screen point from to screen point to (pixels).
    void Translate(glm::vec2 fromScreen, glm::vec2 toScreen);
    // Drops movement still pending from damping: the object stays where it is now.
    void ResetPosition();
    // Where the object is heading (its position when damping is 0).
    glm::vec3 TargetPosition() const { return target_; }

protected:
    void OnEnable() override { ResetPosition(); }
    void OnUpdate() override;

private:
    glm::vec3 Constrained(glm::vec3 world) const;
    glm::vec3 target_{0.f};
};

}  // namespace Engine
