#pragma once
#include "game/core/autoplay/AutoplayPart.h"

namespace Engine {
class SceneObject;
}

namespace Kesto {

// The hub, as a player plays it: waits for the customer's greeting, closes any popup that
// opened by itself with its own close button, then taps start.
class HubAutoplay : public AutoplayPart {
public:
    // Frames to look at what changed before the next tap (a closed popup goes the frame after).
    static constexpr int kLookFrames = 12;

    void Begin() override;
    void Play(AutoplayHand& hand) override;

    // The popup in front on the hub's screen, if one is open.
    static Engine::SceneObject* OpenPopup(const AutoplayHand& hand);

private:
    bool greeted_ = false;
    int wait_ = 0;
};

}  // namespace Kesto
