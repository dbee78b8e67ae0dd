#pragma once
#include <string>

#include "game/core/autoplay/AutoplayPart.h"

namespace Kesto {

// A step whose tool follows its paths while a finger is held (the marker, the tufting gun):
// it holds the finger on the middle of the frame while it sees the tool.
class HoldAutoplay : public StepAutoplay {
public:
    // step: named in the log; tool: the tool's object.
    HoldAutoplay(std::string step, std::string tool) : step_(std::move(step)), tool_(std::move(tool)) {}

    bool Sees(const AutoplayHand& hand) const override;
    void Begin() override { announced_ = false; }
    void Play(AutoplayHand& hand) override;

private:
    std::string step_, tool_;
    bool announced_ = false;
};

}  // namespace Kesto
