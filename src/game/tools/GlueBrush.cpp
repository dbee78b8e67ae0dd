#include "game/tools/GlueBrush.h"

#include "engine/tween/Tween.h"

namespace Kesto::Tools {

void GlueBrush::RotateTip() {
    if (tipOrigin) Engine::TweenLocalRotate(*tipOrigin, {tipAngle, 0.f, 0.f}, 0.f);
}

void GlueBrush::CleanUp() {
    IsInteractable(false);
    if (tipOrigin) {
        // A tilt still on its way would land after this: the tip stays straight.
        Engine::TweenRunner::For(*tipOrigin).KillTweensOf(*tipOrigin);
        tipOrigin->SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    }
}

}  // namespace Kesto::Tools
