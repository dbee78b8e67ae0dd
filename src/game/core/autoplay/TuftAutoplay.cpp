/*
 * Taps the yarn button that the game is pointing at. Sees and Play share one lookup under "Row",
 * and nothing is kept between calls: a finger that is down is lifted first, and the tap waits for
 * a later call.
 */
#include "game/core/autoplay/TuftAutoplay.h"

#include "engine/core/SceneObject.h"

namespace Kesto {

const Engine::SceneObject* TuftAutoplay::Highlighted(const AutoplayHand& hand) {
    const Engine::SceneObject* row = hand.Visible("Row");
    if (!row) return nullptr;
    for (const Engine::SceneObject* button : row->Children()) {
        if (!button->ActiveInHierarchy() || button->Name() != "YarnButton") continue;
        const Engine::SceneObject* finger = button->Find("Finger");
        if (finger && finger->ActiveInHierarchy()) return button;
    }
    return nullptr;
}

bool TuftAutoplay::Sees(const AutoplayHand& hand) const { return Highlighted(hand) != nullptr; }

void TuftAutoplay::Play(AutoplayHand& hand) {
    if (hand.Busy()) return;
    if (hand.IsDown()) {
        hand.Release();
        return;
    }
    const Engine::SceneObject* button = Highlighted(hand);
    if (!button) return;
    // When no tappable point comes back, this call does nothing.
    if (auto at = hand.TappableUi(*button)) hand.Tap(*at);
}

}  // namespace Kesto
