#pragma once
#include "engine/core/Component.h"

namespace Kesto {

// A gentle swell of its object's scale, from 1 to 1 + amplitude and back every period, to draw
// the eye (the start button). It swings as far as AmbientMotion allows, so it rests at scale 1.
class AmbientPulse : public Engine::Component {
public:
    float amplitude = 0.05f;
    float period = 1.4f;   // seconds, out and back

protected:
    void OnUpdate() override;

private:
    float time_ = 0.f;
};

}  // namespace Kesto
