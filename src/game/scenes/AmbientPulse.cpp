/*
 * Advances a looping clock every frame and turns it into a uniform scale.
 */
#include "game/scenes/AmbientPulse.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/services/AmbientMotion.h"

namespace Kesto {

void AmbientPulse::OnUpdate() {
    Engine::Runtime& runtime = GetRuntime();
    time_ = period > 0.f ? std::fmod(time_ + runtime.DeltaTime(), period) : 0.f;
    // A raised cosine, smooth at both ends: with a period of 1.4, time 0 gives 0, 0.35 gives 0.5
    // and 0.7 gives 1.
    const float swell = 0.5f - 0.5f * std::cos(time_ / (period > 0.f ? period : 1.f) * glm::two_pi<float>());
    const float w = AmbientMotion::Of(runtime).Weight();
    GetTransform().SetLocalScale(glm::vec3(1.f + amplitude * (w > 0.f ? w * swell : 0.f)));
}

}  // namespace Kesto
