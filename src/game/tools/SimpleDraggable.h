#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/input/ConstrainToBox.h"
#include "engine/input/ManualTranslate.h"
#include "engine/input/MultiFingerUpdate.h"

namespace Kesto::Tools {

// A tool the player drags freely with one finger (the glue brush, the shaver): it stays
// inside its box and its model trails along its motion. Its owner decides when it is
// interactable; the painting is done by stampers authored on the model.
class SimpleDraggable : public Engine::Component {
public:
    Engine::ManualTranslate* manualTranslate = nullptr;
    Engine::MultiFingerUpdate* multiUpdate = nullptr;   // wired in the scene, never touched here
    Engine::ConstrainToBox* constrainToBox = nullptr;
    glm::vec3 worldUp{0.f, 1.f, 0.f};
    Engine::Transform* model = nullptr;
    float dragThreshold = 0.05f;                        // world units per frame
    bool isDragging = false;
    glm::vec3 prevPos{0.f};

    // Whether the finger moves the tool (the manual translate's enabled state).
    bool IsInteractable() const;
    // Switches the finger translation and the box together.
    void IsInteractable(bool value);
    bool IsDragging() const { return isDragging; }

protected:
    void OnUpdate() override;

private:
    static constexpr float kNoTurn = 1e-4f;   // world units
};

}  // namespace Kesto::Tools
