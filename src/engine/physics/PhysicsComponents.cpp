/*
 * Teaches the component registry to fill a box collider from its JSON entry; an absent center or
 * size keeps the component's default.
 */
#include "engine/physics/PhysicsComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentLimits.h"
#include "engine/physics/BoxCollider.h"

namespace Engine {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider", [](BoxCollider& c, const JsonField& e, ComponentContext&) {
        if (e.Has("center")) c.center = e["center"].Vec3In(ContentLimits::kDistance);
        if (e.Has("size")) c.size = e["size"].Vec3In(ContentLimits::kScale);
        // An entry without "enabled" gives an enabled collider.
        c.SetEnabled(e.Bool("enabled", true));
    });
}

}  // namespace Engine
