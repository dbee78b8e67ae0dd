#pragma once
#include "game/core/autoplay/AutoplayPart.h"

namespace Kesto {

// The result scene: leaves as soon as the leave button takes a touch; when the claim
// popup opens, watches the picture fill, then closes it with its button.
class ResultAutoplay : public AutoplayPart {
public:
    // Frames the popup's close button is watched before it is tapped (the fill takes 0.5 s).
    static constexpr int kWatchFrames = 45;

    void Begin() override { popupFrames_ = 0; }
    void Play(AutoplayHand& hand) override;

private:
    int popupFrames_ = 0;
};

}  // namespace Kesto
