#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class AnimationController;
}

namespace Kesto {

// Picks the customer model to show among the controller's children (one animation
// controller each, in customer order) and sets its animation triggers.
class CharacterController : public Engine::Component {
public:
    std::string idleTrigger;
    std::string greetingTrigger;
    std::string happyTrigger;
    std::string clapTrigger;
    std::vector<Engine::AnimationController*> animators;   // filled by Initialize
    std::int32_t indexToShow = 0;

    // Shows the model at customerIndex, hides the others, and sets it idle.
    void Initialize(std::int32_t customerIndex);
    void Idle();
    void Greeting();
    void Clap();
    void Happy();

private:
    void SetTrigger(const std::string& trigger);
};

}  // namespace Kesto
