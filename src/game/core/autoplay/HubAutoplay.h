#pragma once
#include "game/core/autoplay/AutoplayPart.h"
#include "game/core/autoplay/PopupsAutoplay.h"

namespace Engine {
class SceneObject;
}

namespace Kesto {

// The hub, as a player plays it: waits for the customer's greeting, goes through the popups
// (PopupsAutoplay: the one that opened by itself, then each of the four), then taps start.
class HubAutoplay : public AutoplayPart {
public:
    // Frames to look at what changed before the next tap (a closed popup goes the frame after).
    static constexpr int kLookFrames = 12;

    void Begin() override;
    void Play(AutoplayHand& hand) override;

    // The popup in front on the hub's screen, if one is open.
    static Engine::SceneObject* OpenPopup(const AutoplayHand& hand);

private:
    PopupsAutoplay popups_;
    bool greeted_ = false;
    int wait_ = 0;
};

}  // namespace Kesto
