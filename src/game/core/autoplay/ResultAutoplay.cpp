/*
 * Checks for a tappable close button before the leave button, counting frames so the popup is
 * watched first.
 */
#include "game/core/autoplay/ResultAutoplay.h"

#include "game/core/autoplay/AutoplayHand.h"

namespace Kesto {

void ResultAutoplay::Play(AutoplayHand& hand) {
    if (hand.IsDown()) return;
    if (auto close = hand.TappableUi("CloseButton")) {
        if (++popupFrames_ >= kWatchFrames) hand.Tap(*close);
        return;
    }
    if (auto leave = hand.TappableUi("LeaveButton")) hand.Tap(*leave);
}

}  // namespace Kesto
