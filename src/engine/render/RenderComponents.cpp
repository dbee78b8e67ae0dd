#include "engine/core/Runtime.h"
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
void DirectionalLight::OnEnable() { RenderRegistry::Add(GetRuntime().Service<RenderRegistry>().lights, this); }
void DirectionalLight::OnDisable() { RenderRegistry::Remove(GetRuntime().Service<RenderRegistry>().lights, this); }

}  // namespace Engine
