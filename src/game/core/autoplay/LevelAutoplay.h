#pragma once
#include <memory>
#include <vector>

#include "game/core/autoplay/AutoplayPart.h"

namespace Kesto {

// The level: the first step part that recognises the screen plays the frame; when none does,
// the finger is held on the middle of the frame, which is all the path-following tools need.
class LevelAutoplay : public AutoplayPart {
public:
    LevelAutoplay();
    void Begin() override;
    void Play(AutoplayHand& hand) override;

private:
    std::vector<std::unique_ptr<StepAutoplay>> steps_;
    StepAutoplay* playing_ = nullptr;
};

}  // namespace Kesto
