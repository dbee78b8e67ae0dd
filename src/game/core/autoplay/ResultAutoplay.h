#pragma once
#include "game/core/autoplay/AutoplayPart.h"

namespace Kesto {

// The result scene: leaves it as soon as the way out takes a touch.
class ResultAutoplay : public AutoplayPart {
public:
    void Play(AutoplayHand& hand) override;
};

}  // namespace Kesto
