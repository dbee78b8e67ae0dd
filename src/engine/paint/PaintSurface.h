#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace Engine {

class PaintableTexture;

// A paintable rectangle in its object's local XZ plane (local +Y is the side that faces
// the tools; on the burlap, rotated (-90, 0, 0), that is the side the front camera sees).
// u runs along local +X and v along local +Z over `size` local units centred on `center`
// (local x, z), so on the burlap u goes right (+X) and v up (+Y) as the camera sees them.
// Paints on the paintable texture of its object or the nearest ancestor unless given one.
class PaintSurface : public Component {
public:
    glm::vec2 center{0.f};       // local (x, z) of the rectangle's middle
    glm::vec2 size{1.f, 1.f};    // local extents along x and z (> 0)

    PaintableTexture* Target();
    void SetTarget(PaintableTexture* target) { target_ = target; }

    // Where a world point lies on the surface: uv (0..1 inside the rectangle) and its
    // signed height above the plane in world units (positive on the +Y side).
    struct Hit {
        glm::vec2 uv{0.f};
        float height = 0.f;
        bool inside = false;
    };
    Hit Locate(glm::vec3 world) const;
    glm::vec3 UvToWorld(glm::vec2 uv) const;
    // Texel coordinates on the target of a uv (x = u * width, y = v * height).
    glm::vec2 UvToTexel(glm::vec2 uv);
    // Texels per world unit along u (the brush radii of tools are in world units).
    float TexelsPerWorldUnit();
    // World units covered by the rectangle along u and v.
    glm::vec2 WorldSize() const;

private:
    PaintableTexture* target_ = nullptr;
};

}  // namespace Engine
