#pragma once
#include <glm/vec4.hpp>

namespace Engine {

// How a disc is painted. Radius in texels of the target; colour straight RGBA 0..1.
struct Brush {
    float radius = 8.f;
    glm::vec4 color{1.f};
    // Share of the radius painted at full strength; beyond it the strength eases to 0 at
    // the rim. 1 gives a hard edge.
    float hardness = 1.f;
    float opacity = 1.f;   // 0..1, multiplies the colour's alpha
};

}  // namespace Engine
