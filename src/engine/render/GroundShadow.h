#pragma once
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

class MeshRenderer;

// A soft shadow that an object casts on flat ground, for a flat plane mesh (XZ, facing +Y) on
// the shadow's own object. After the tweens and drags of each frame it lies on the ground
// where the scene's light casts the caster's position, a little along the light, larger and
// fainter the higher the caster is above the ground, and gone at fadeHeight.
class GroundShadow : public Component {
public:
    // What casts it, and the ground: the plane through that transform's position, square to
    // its up. Either may go before the shadow does; the shadow then stays where it was.
    void Cast(Transform& caster, Transform& ground);
    glm::vec2 size{1.f, 1.f};    // at contact, in the shadow's parent's units (x across, y along the caster's forward)
    float darkness = 0.35f;      // its alpha at contact
    float fadeHeight = 3.f;      // world units above the ground at which it is gone
    float lift = 0.01f;          // above the ground, so it never fights it for depth

protected:
    void OnCreate() override;
    void OnAfterUpdate() override;

private:
    MeshRenderer* renderer_ = nullptr;
    Transform* caster_ = nullptr;
    Transform* ground_ = nullptr;
    std::weak_ptr<void> casterLife_, groundLife_;
};

}  // namespace Engine
