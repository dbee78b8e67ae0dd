#include "game/core/autoplay/HubAutoplay.h"

namespace Kesto {

void HubAutoplay::Play(AutoplayHand& hand) {
    if (hand.IsDown()) return;
    if (auto start = hand.TappableUi("StartButton")) hand.Tap(*start);
}

}  // namespace Kesto
