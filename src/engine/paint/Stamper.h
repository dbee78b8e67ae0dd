#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace Engine {

class PaintSurface;
class SceneObject;

// Paints on a surface where a tool's tip touches it: every frame while enabled (after the
// frame's moves and tweens), when the tip is over the surface's rectangle and within
// contactDistance of its plane, a disc is painted there, joined to the previous frame's
// stamp by a continuous line so a fast stroke leaves no gaps. Lifting the tip, leaving
// the rectangle or disabling the stamper ends the stroke.
class Stamper : public Component {
public:
    PaintSurface* target = nullptr;
    SceneObject* tip = nullptr;     // the point that paints; null: this object
    float radius = 0.1f;            // world units
    glm::vec4 color{1.f};
    float hardness = 1.f;
    float opacity = 1.f;
    float contactDistance = 0.05f;  // world units either side of the plane

    bool Touching() const { return touching_; }
    // Paints now (what each frame does); returns the number of texels changed.
    int Stamp();

protected:
    void OnAfterUpdate() override { Stamp(); }
    void OnDisable() override { touching_ = false; }

private:
    bool touching_ = false;
    glm::vec2 last_{0.f};          // texel position of the previous stamp
    PaintSurface* lastTarget_ = nullptr;
};

}  // namespace Engine
