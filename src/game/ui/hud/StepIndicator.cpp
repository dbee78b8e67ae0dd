/*
 * Styles each dot by comparing its position with currentIndex. With index 2 of five dots, 0 and 1
 * are done, 2 is current, 3 and 4 are ahead.
 */
#include "game/ui/hud/StepIndicator.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace Kesto::UI {

void StepIndicator::CurrentIndex(int index) {
    currentIndex = index;
    for (int i = 0; i < static_cast<int>(dots.size()); ++i) SetSprite(i);
}

void StepIndicator::SetSprite(int index) {
    if (index < 0 || index >= static_cast<int>(dots.size()) || !dots[index]) return;
    Engine::UiImage* dot = dots[index];
    if (index < currentIndex) {
        dot->SetSprite(sprites[kDone]);
    } else if (index > currentIndex) {
        dot->SetSprite(sprites[kAhead]);
    } else {
        dot->SetSprite(sprites[kCurrent]);
        // Runs on each restyle of the current dot, so setting the same index again repeats the
        // punch.
        Engine::TweenPunchScale(dot->Object().transform, {1.f, 1.f, 1.f}, 0.25f, 10, 1.f);
    }
}

void StepIndicator::PunchCurrent() {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(dots.size()) || !dots[currentIndex]) return;
    // currentIndex stays, so the next restyle works from the old step.
    dots[currentIndex]->SetSprite(sprites[kDone]);
}

}  // namespace Kesto::UI
