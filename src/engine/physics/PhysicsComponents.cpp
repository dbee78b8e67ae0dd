#include "engine/physics/PhysicsComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"

namespace Engine {

namespace {
glm::vec3 Vec3(const JsonField& f) {
    if (f.Size() != 3) f.Fail("expected an array of 3 numbers");
    return {f[0].Float(), f[1].Float(), f[2].Float()};
}
}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider", [](BoxCollider& c, const JsonField& e, ComponentContext&) {
        if (e.Has("center")) c.center = Vec3(e["center"]);
        if (e.Has("size")) c.size = Vec3(e["size"]);
        c.SetEnabled(e.Bool("enabled", true));
    });
}

}  // namespace Engine
