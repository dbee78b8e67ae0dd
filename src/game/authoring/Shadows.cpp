/*
 * Makes a shadow from a flat part and a GroundShadow component, which is given the caster, the
 * ground and the look.
 */
#include "game/authoring/Shadows.h"

#include "engine/core/SceneObject.h"
#include "engine/render/GroundShadow.h"
#include "engine/render/Mesh.h"
#include "game/authoring/MeshParts.h"
#include "game/authoring/Pictures.h"

namespace Kesto::Shadows {

Engine::SceneObject* Under(Engine::SceneManager& s, Engine::SceneObject* parent, Engine::Transform& caster,
                           Engine::Transform& ground, glm::vec2 size, float darkness, float lift) {
    // Made on the first call and shared by later ones; the size goes to the component, not the
    // mesh.
    static const Engine::MeshPtr plane = Engine::Primitives::Plane(1.f, 1.f);
    Engine::SceneObject* o = MeshParts::Part(s, parent, "Shadow", plane, Pictures::Shadow());
    auto* shadow = o->AddComponent<Engine::GroundShadow>();
    shadow->Cast(caster, ground);
    shadow->size = size;
    shadow->darkness = darkness;
    shadow->lift = lift;
    return o;
}

}  // namespace Kesto::Shadows
