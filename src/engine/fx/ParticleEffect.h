#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Material.h"
#include "engine/fx/Particle.h"

namespace Engine {

// What a particle effect emits and how its particles live. Times in seconds, distances
// in world units, colours straight RGBA 0..1.
struct ParticleSettings {
    float duration = 1.f;            // one emission cycle
    bool loop = true;                // cycles again until stopped
    float rate = 20.f;               // particles per second while emitting
    struct Burst {
        float time = 0.f;            // seconds into each cycle
        int count = 10;
    };
    std::vector<Burst> bursts;
    float lifetimeMin = 0.5f, lifetimeMax = 1.f;
    float speedMin = 1.f, speedMax = 2.f;
    glm::vec3 direction{0.f, 1.f, 0.f};   // local to the effect's object
    float spread = 25.f;             // degrees off direction, a cone
    glm::vec3 gravity{0.f, -9.81f, 0.f};  // world acceleration
    glm::vec4 startColor{1.f}, endColor{1.f, 1.f, 1.f, 0.f};
    float startSize = 0.1f, endSize = 0.f;
    int maxParticles = 200;
    std::uint32_t seed = 1;
};

// A CPU particle effect. Particles live in world space (they stay where they were emitted
// when the object moves) and are simulated in the update phase with the frame's step; the
// renderer draws Particles() tinted by Tint(), the effect material's colour parameter, so
// tinting the shared material tints every effect that uses it.
class ParticleEffect : public Component {
public:
    ParticleSettings settings;
    bool playOnEnable = false;       // play each time the object becomes active
    MaterialPtr material;
    std::string colorParameter = "_Color";

    // Starts a new emission cycle (live particles stay).
    void Play();
    // Stops emitting; with clear the live particles go at once, else they finish their lives.
    void Stop(bool clear = false);
    // Emitting, or particles still alive.
    bool IsPlaying() const { return emitting_ || !particles_.empty(); }
    bool IsEmitting() const { return emitting_; }
    // Emits n particles now.
    void Emit(int n);
    // Advances the simulation by dt seconds (the update phase does this each frame).
    void Simulate(float dt);

    const std::vector<Particle>& Particles() const { return particles_; }
    glm::vec4 Tint() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    float Random();   // 0..1
    void Spawn();

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycleTime_ = 0.f;
    float emitDebt_ = 0.f;
    size_t nextBurst_ = 0;
    std::uint32_t rng_ = 0;
    bool seeded_ = false;
};

}  // namespace Engine
