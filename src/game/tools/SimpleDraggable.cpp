#include "game/tools/SimpleDraggable.h"

#include <glm/geometric.hpp>

namespace Kesto::Tools {

bool SimpleDraggable::IsInteractable() const { return manualTranslate && manualTranslate->Enabled(); }

void SimpleDraggable::IsInteractable(bool value) {
    if (manualTranslate) manualTranslate->SetEnabled(value);
    if (constrainToBox) constrainToBox->SetEnabled(value);
}

void SimpleDraggable::OnUpdate() {
    if (!IsInteractable() || !model) return;
    const glm::vec3 p = model->Position();
    const float moved = glm::distance(prevPos, p);
    // Forward points back to where the model was: it trails behind the finger. A move within
    // rounding noise has no direction to turn to.
    if (moved > kNoTurn) model->SetLookRotation(prevPos - p, worldUp);
    isDragging = moved > dragThreshold;
    prevPos = p;
}

}  // namespace Kesto::Tools
