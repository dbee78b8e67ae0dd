#include "game/core/autoplay/HoldAutoplay.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Kesto {

bool HoldAutoplay::Sees(const AutoplayHand& hand) const {
    Engine::SceneObject* tool = hand.Visible(tool_);
    return tool && hand.OnScreen(tool->transform.Position());
}

void HoldAutoplay::Play(AutoplayHand& hand) {
    if (!announced_) {
        Engine::Log::Info("autoplay: " + step_ + " step");
        announced_ = true;
    }
    // A point no control covers: the middle of the frame.
    if (!hand.Busy()) hand.Hold(hand.ScreenPoint(0.5f, 0.45f));
}

}  // namespace Kesto
