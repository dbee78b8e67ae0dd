#pragma once
#include "game/core/autoplay/AutoplayPart.h"

namespace Kesto {

// The hub: taps the start button once it takes a touch.
class HubAutoplay : public AutoplayPart {
public:
    void Play(AutoplayHand& hand) override;
};

}  // namespace Kesto
