#pragma once
#include "game/core/autoplay/AutoplayHand.h"

namespace Kesto {

// How the autoplayer plays one scene (or one step of the level): it looks at the screen through
// the hand and acts with its finger, one frame at a time.
class AutoplayPart {
public:
    virtual ~AutoplayPart() = default;
    // The scene was (re)loaded: forget what was seen before.
    virtual void Begin() {}
    // One frame of play; the hand has stepped already this frame.
    virtual void Play(AutoplayHand& hand) = 0;
};

// One step of the level: it recognises its moment from what is on screen and plays it.
class StepAutoplay : public AutoplayPart {
public:
    // True when the screen shows this step's moment (its tool, its highlighted control...).
    virtual bool Sees(const AutoplayHand& hand) const = 0;
};

}  // namespace Kesto
