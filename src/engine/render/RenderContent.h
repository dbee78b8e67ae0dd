#pragma once

namespace Engine {

class ComponentRegistry;

// Content factories of the renderer's components: "MeshRenderer" (a primitive mesh and its
// materials), "LineRenderer", "ParticleRenderer" (draws the ParticleEffect on its object) and
// "DirectionalLight". See docs/content-format.md.
void RegisterRenderComponents(ComponentRegistry& registry);

}  // namespace Engine
