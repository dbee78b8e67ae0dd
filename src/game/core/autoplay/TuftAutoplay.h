#pragma once
#include "game/core/autoplay/AutoplayPart.h"

namespace Kesto {

// The tuft step's yarn selector: when a yarn button shows the pointing finger, tap that button
// where it is on screen. The holding in between (the gun follows its paths and reveals its
// pixels while a finger is down) is the level's default.
class TuftAutoplay : public StepAutoplay {
public:
    bool Sees(const AutoplayHand& hand) const override;
    void Play(AutoplayHand& hand) override;

private:
    // The button whose finger hint shows, or null.
    static const Engine::SceneObject* Highlighted(const AutoplayHand& hand);
};

}  // namespace Kesto
