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

class ParticleEffect;

// Draws a particle system's particles as camera-facing squares, one draw call per
// renderer, blended over the scene after the transparent objects. Without a `source` it
// draws the ParticleEffect on its own object (its particles, tinted by its Tint(), with the
// effect material's texture). `material`, when set, gives the texture (a soft disc without
// one) and a colour that multiplies each particle's.
class ParticleRenderer : public Component {
public:
    std::function<ParticleSpan()> source;
    MaterialPtr material;
    bool additive = false;   // adds light (sparks) instead of covering (smoke, confetti)

    int registrySlot = -1;   // owned by RenderRegistry

    // What to draw this frame, from the source or the effect on this object.
    ParticleSpan Span() const;
    // The texture the particles show (the material's, else the effect's material's).
    TexturePtr Texture() const;
    // The colour that multiplies every particle (the material's main colour, else white:
    // an effect's colour already comes with its tint).
    glm::vec4 Color() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
