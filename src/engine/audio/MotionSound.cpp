/*
 * Turns the object's displacement since the last frame into a speed, and the speed into a smoothed
 * level from 0 to 1. That level scales the volume and pitch of the sound holding soundId. The
 * level keeps updating while no such sound exists.
 */
#include "engine/audio/MotionSound.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/audio/SoundManager.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Engine {

void MotionSound::OnEnable() {
    haveLast_ = false;
    level_ = 0.f;
    speed_ = 0.f;
}

void MotionSound::OnAfterUpdate() {
    const float dt = GetRuntime().DeltaTime();
    const glm::vec3 now = GetTransform().Position();
    // The first frame only records a position, so a move made while disabled does not count as
    // speed.
    if (!haveLast_ || dt <= 0.f) {
        last_ = now;
        haveLast_ = true;
        return;
    }
    speed_ = glm::length(now - last_) / dt;
    last_ = now;
    float target = 0.f;
    // The square root lifts slow moves: a quarter of the way from stillSpeed to fullSpeed already
    // gives 0.5.
    if (speed_ > stillSpeed && fullSpeed > stillSpeed)
        target = std::sqrt(std::clamp((speed_ - stillSpeed) / (fullSpeed - stillSpeed), 0.f, 1.f));
    const float tau = target > level_ ? attackSeconds : releaseSeconds;
    level_ = tau > 0.f ? level_ + (target - level_) * (1.f - std::exp(-dt / tau)) : target;
    if (target == 0.f && level_ < 0.02f) level_ = 0.f;   // still means silent, not nearly so

    SoundManager& sound = SoundManager::Of(GetRuntime());
    if (soundId.empty() || !sound.Has(soundId)) return;
    sound.ChangeVolume(soundId, std::clamp(volume, 0.f, 1.f) * level_);
    sound.ChangePitch(soundId, minPitch + (maxPitch - minPitch) * level_);
}

}  // namespace Engine
