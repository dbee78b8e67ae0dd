#pragma once
#include <cstddef>
#include <functional>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Material.h"
#include "engine/fx/Particle.h"

namespace Engine {

// What a particle system shows this frame: its live particles (world space) and a tint.
struct ParticleSpan {
    const Particle* particles = nullptr;
    size_t count = 0;
    glm::vec4 tint{1.f};
};

// Draws a particle system's particles as camera-facing squares, one draw call per
// renderer, blended over the scene after the transparent objects. The effect that owns
// the particles sets `source`; the material gives the texture (a soft disc without one)
// and a colour that multiplies each particle's.
class ParticleRenderer : public Component {
public:
    std::function<ParticleSpan()> source;
    MaterialPtr material;
    bool additive = false;   // adds light (sparks) instead of covering (smoke, confetti)

    int registrySlot = -1;   // owned by RenderRegistry

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
