#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Engine {

// Shapes a playing sound by how fast its object moves: level and pitch rise with the speed
// and fall to silence while the object stands still, as a tool's sound under the hand does.
// It only shapes the sound with soundId while one plays; starting and stopping it stays
// with whoever plays it. Measured after the tweens, so both drags and path tweens count.
class MotionSound : public Component {
public:
    std::string soundId;
    float volume = 1.f;          // the sound's volume at full speed (0..1)
    float fullSpeed = 5.f;       // world units a second that give the full level
    float stillSpeed = 0.05f;    // at or below this the object stands still: silence
    float minPitch = 0.9f;       // pitch just above standing still
    float maxPitch = 1.1f;       // pitch at full speed
    float attackSeconds = 0.04f; // time constants of the level going up and down
    float releaseSeconds = 0.12f;

    float Level() const { return level_; }   // 0..1: the share of full level now
    float Speed() const { return speed_; }   // world units a second, last frame

protected:
    void OnEnable() override;
    void OnAfterUpdate() override;

private:
    glm::vec3 last_{0.f};
    bool haveLast_ = false;
    float level_ = 0.f;
    float speed_ = 0.f;
};

}  // namespace Engine
