/*
 * Shows one customer model out of several and passes animation triggers to it alone.
 */
#include "game/scenes/CharacterController.h"

#include "engine/core/SceneObject.h"
#include "engine/fx/AnimationController.h"

namespace Kesto {

void CharacterController::Initialize(std::int32_t customerIndex) {
    indexToShow = customerIndex;
    animators = Object().GetComponentsInChildren<Engine::AnimationController>(false);
    // The index is compared with each position, so one outside the list, such as 5 with three
    // models, hides them all.
    for (size_t i = 0; i < animators.size(); ++i)
        animators[i]->Object().SetActive(static_cast<std::int32_t>(i) == indexToShow);
    Idle();
}

void CharacterController::Idle() { SetTrigger(idleTrigger); }
void CharacterController::Greeting() { SetTrigger(greetingTrigger); }
void CharacterController::Clap() { SetTrigger(clapTrigger); }
void CharacterController::Happy() { SetTrigger(happyTrigger); }

void CharacterController::SetTrigger(const std::string& trigger) {
    // With no model shown there is nothing to animate, so a bad index is ignored here.
    if (indexToShow < 0 || indexToShow >= static_cast<std::int32_t>(animators.size())) return;
    animators[static_cast<size_t>(indexToShow)]->SetTrigger(trigger);
}

}  // namespace Kesto
