#include "game/core/autoplay/ResultAutoplay.h"

namespace Kesto {

void ResultAutoplay::Play(AutoplayHand& hand) {
    if (hand.IsDown()) return;
    if (auto leave = hand.TappableUi("ContinueButton")) hand.Tap(*leave);
}

}  // namespace Kesto
