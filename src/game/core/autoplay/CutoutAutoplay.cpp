#include "game/core/autoplay/CutoutAutoplay.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Kesto {

bool CutoutAutoplay::Sees(const AutoplayHand& hand) const {
    Engine::SceneObject* scissors = hand.Visible("ScissorsHolder");
    return scissors && hand.OnScreen(scissors->transform.Position());
}

void CutoutAutoplay::Play(AutoplayHand& hand) {
    if (!announced_) {
        Engine::Log::Info("autoplay: cutout step");
        announced_ = true;
    }
    if (hand.IsDown()) return;
    // Anywhere on the frame will do; the middle is clear of every control.
    if (hand.Visible("TapAndHold")) hand.Tap(hand.ScreenPoint(0.5f, 0.45f));
}

}  // namespace Kesto
