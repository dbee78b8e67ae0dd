/*
 * Puts meshes, lines, particle renderers and lights into the runtime's RenderRegistry when they
 * are enabled, takes them out when disabled, and resolves what a particle renderer shows.
 */
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderRegistry.h"

namespace Engine {

void MeshRenderer::OnEnable() { RenderRegistry::Add(GetRuntime().Service<RenderRegistry>().meshes, this); }
void MeshRenderer::OnDisable() { RenderRegistry::Remove(GetRuntime().Service<RenderRegistry>().meshes, this); }
void LineRenderer::OnEnable() { RenderRegistry::Add(GetRuntime().Service<RenderRegistry>().lines, this); }
void LineRenderer::OnDisable() { RenderRegistry::Remove(GetRuntime().Service<RenderRegistry>().lines, this); }
void ParticleRenderer::OnEnable() { RenderRegistry::Add(GetRuntime().Service<RenderRegistry>().particles, this); }
void ParticleRenderer::OnDisable() { RenderRegistry::Remove(GetRuntime().Service<RenderRegistry>().particles, this); }
// A source takes precedence over the effect. The effect's span only borrows its particles, so it
// must be used before they change; with neither, the count is 0 and DrawParticles skips the
// renderer.
ParticleSpan ParticleRenderer::Span() const {
    if (source) return source();
    if (const ParticleEffect* e = GetComponent<ParticleEffect>())
        return {e->Particles().data(), e->Particles().size(), e->Tint()};
    return {};
}

TexturePtr ParticleRenderer::Texture() const {
    // The renderer's own material decides alone: if its texture is null, the effect's texture is
    // not tried.
    if (material) return material->MainTexture();
    if (const ParticleEffect* e = GetComponent<ParticleEffect>(); e && e->material) return e->material->MainTexture();
    return nullptr;
}

glm::vec4 ParticleRenderer::Color() const { return material ? material->MainColor() : glm::vec4(1.f); }

void DirectionalLight::OnEnable() { RenderRegistry::Add(GetRuntime().Service<RenderRegistry>().lights, this); }
// Removal moves the last light into the gap, so disabling the first of three lights makes the
// third one the front light that BuildFrame uses.
void DirectionalLight::OnDisable() { RenderRegistry::Remove(GetRuntime().Service<RenderRegistry>().lights, this); }

}  // namespace Engine
