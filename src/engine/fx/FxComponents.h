#pragma once

namespace Engine {

class ComponentRegistry;

// Content names "ParticleEffect", "FeedbackSet", "AnimationController"; fields in
// docs/content-format.md under "Paint and effect components".
void RegisterFxComponents(ComponentRegistry& registry);

}  // namespace Engine
