#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace Engine {

// One live particle of a ParticleEffect, in world space. The renderer draws each as a
// camera-facing square of side `size` world units centred on `position`, coloured
// `color` (straight alpha, 0..1) multiplied by the effect's Tint().
struct Particle {
    glm::vec3 position{0.f};   // world units
    glm::vec3 velocity{0.f};   // world units per second
    glm::vec4 color{1.f};      // current colour, start to end colour over its life
    float size = 0.1f;         // current side length, start to end size over its life
    float age = 0.f;           // seconds since it was emitted
    float lifetime = 1.f;      // seconds it lives in total (> 0)
    float rotation = 0.f;      // degrees about the view axis (constant, random per particle)
};

}  // namespace Engine
