#pragma once
#include "game/core/autoplay/AutoplayPart.h"

namespace Kesto {

// The cut: the scissors stop at the rug's edge with the tap hint showing; one tap sets them
// cutting, and another tap follows each further pause.
class CutoutAutoplay : public StepAutoplay {
public:
    bool Sees(const AutoplayHand& hand) const override;
    void Begin() override { announced_ = false; }
    void Play(AutoplayHand& hand) override;

private:
    bool announced_ = false;
};

}  // namespace Kesto
