/*
 * Simulates particles on the CPU. Play resets the emission cycle; Simulate then ages and moves the
 * live particles, emits new ones from the rate and the bursts, and wraps or ends the cycle.
 * Emission comes after ageing, so new particles keep age 0 until the next step. All random values
 * come from one generator, so changing the order of draws in Spawn changes what a given seed
 * produces.
 */
#include "engine/fx/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace Engine {

float ParticleEffect::Random() {
    // Seeding waits for the first draw, so a seed set after construction still counts. A later
    // change does not, and Play does not restart the sequence. Zero is replaced because xorshift
    // would stay at 0 for ever.
    if (!seeded_) {
        rng_ = settings.seed ? settings.seed : 1u;
        seeded_ = true;
    }
    // xorshift32: cheap, repeatable per effect
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    return float(rng_ >> 8) * (1.f / 16777216.f);
}

glm::vec4 ParticleEffect::Tint() const {
    if (!material) return glm::vec4(1.f);
    return material->GetColor(colorParameter, glm::vec4(1.f));
}

void ParticleEffect::Play() {
    emitting_ = true;
    cycleTime_ = 0.f;
    emitDebt_ = 0.f;
    nextBurst_ = 0;
    // nextBurst_ only moves forward through the list, so the bursts must be in time order.
    std::sort(settings.bursts.begin(), settings.bursts.end(),
              [](const ParticleSettings::Burst& a, const ParticleSettings::Burst& b) { return a.time < b.time; });
    // Bursts at time 0 go out with the play itself.
    while (nextBurst_ < settings.bursts.size() && settings.bursts[nextBurst_].time <= 0.f)
        Emit(settings.bursts[nextBurst_++].count);
}

void ParticleEffect::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleEffect::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleEffect::OnDisable() {
    // An inactive effect shows nothing; it starts afresh when played again.
    Stop(true);
}

void ParticleEffect::OnUpdate() { Simulate(GetRuntime().DeltaTime()); }

void ParticleEffect::Spawn() {
    const ParticleSettings& s = settings;
    // At the cap the particle is dropped, not put off until there is room.
    if (int(particles_.size()) >= s.maxParticles) return;
    Particle p;
    const Transform& t = GetTransform();
    p.position = t.Position();
    // Simulate divides by the lifetime, so it must stay above 0.
    p.lifetime = std::max(1e-3f, s.lifetimeMin + (s.lifetimeMax - s.lifetimeMin) * Random());
    // A direction inside the cone: tilt off the axis by up to spread, at a random turn about it.
    glm::vec3 axis = glm::length(s.direction) > 1e-6f ? glm::normalize(t.TransformDirection(s.direction))
                                                       : glm::vec3(0.f, 1.f, 0.f);
    // Near the vertical the cross product with up shrinks towards zero, so a fixed side is used.
    glm::vec3 side = std::fabs(axis.y) < 0.99f ? glm::normalize(glm::cross(axis, glm::vec3(0, 1, 0)))
                                               : glm::vec3(1.f, 0.f, 0.f);
    float tilt = glm::radians(std::clamp(s.spread, 0.f, 180.f)) * Random();
    float turn = 6.2831853f * Random();
    glm::vec3 dir = glm::angleAxis(turn, axis) * (glm::angleAxis(tilt, side) * axis);
    p.velocity = dir * (s.speedMin + (s.speedMax - s.speedMin) * Random());
    p.color = s.startColor;
    p.size = s.startSize;
    p.rotation = 360.f * Random();
    particles_.push_back(p);
}

void ParticleEffect::Emit(int n) {
    if (particles_.capacity() < size_t(std::max(0, settings.maxParticles)))
        particles_.reserve(size_t(std::max(0, settings.maxParticles)));
    for (int i = 0; i < n; ++i) Spawn();
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0.f) return;
    const ParticleSettings& s = settings;
    // Age and move the live ones; the dead are removed keeping order.
    size_t w = 0;
    // w never passes i, so survivors are written only over slots already read.
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime - 1e-5f) continue;
        p.velocity += s.gravity * dt;
        p.position += p.velocity * dt;
        float k = p.age / p.lifetime;
        p.color = s.startColor + (s.endColor - s.startColor) * k;
        p.size = s.startSize + (s.endSize - s.startSize) * k;
        particles_[w++] = p;
    }
    particles_.resize(w);
    // Returning only here lets live particles finish their lives after Stop.
    if (!emitting_) return;
    float t = cycleTime_ + dt;
    emitDebt_ += s.rate * dt;
    // A hair of slack so a rate that divides the frame rate emits the same every frame.
    int n = int(emitDebt_ + 1e-4f);
    // The fraction is carried over: a rate of 20 at 60 frames a second adds 0.33 a step, so every
    // third step emits one particle.
    emitDebt_ -= float(n);
    Emit(n);
    while (nextBurst_ < s.bursts.size() && s.bursts[nextBurst_].time <= t) Emit(s.bursts[nextBurst_++].count);
    if (t >= s.duration - 1e-5f) {
        // A zero duration ends the emission even with loop set, as fmod by 0 gives NaN.
        if (s.loop && s.duration > 0.f) {
            // With a duration of 1, a t of 1.01 wraps to 0.01, and bursts at time 0 go out again
            // in this same step.
            t = std::fmod(t, s.duration);
            nextBurst_ = 0;
            while (nextBurst_ < s.bursts.size() && s.bursts[nextBurst_].time <= t) Emit(s.bursts[nextBurst_++].count);
        } else {
            emitting_ = false;
        }
    }
    cycleTime_ = t;
}

}  // namespace Engine
