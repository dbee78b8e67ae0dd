#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Texture.h"

namespace Engine {

// Small repeating pictures that give surfaces their fine relief, made in code once per run
// and shared. Each texel holds a tangent-space normal in red and green (0.5 = flat), the
// height in blue and how much light reaches the bottom of the relief in alpha. CPU pictures,
// so a picture drawn without GL can use the same relief as the shaders.
class DetailMaps {
public:
    static constexpr int kSize = 64;   // texels a side
    // Yarn lying along v: three twisted plies side by side across u, with loose fibres.
    static TexturePtr Yarn();
    // Cut pile seen from above: the round heads of tufts packed unevenly, fibre ends in them.
    static TexturePtr Pile();
    static constexpr int kPileTufts = 8;   // tufts along each side of the tile

    // How the rug shader lays the pile over a surface: kPileTiles tiles across its uv, looked
    // up twice (the second time turned, finer and shifted, so the repeat does not show) and
    // averaged; the relief's slopes scaled by kPileRelief, by kShavedRelief of that where
    // shaved; shaved pile keeps kShavedFibreShadow of the fibres' shadow.
    static constexpr float kPileTiles = 14.f;
    static constexpr float kPileTurnCos = 0.799f, kPileTurnSin = 0.602f;
    static constexpr float kPileSecondScale = 1.37f, kPileSecondShift = 0.29f;
    static constexpr float kPileRelief = 1.6f;
    static constexpr float kShavedRelief = 0.3f;
    static constexpr float kShavedFibreShadow = 0.4f;
    // Those numbers as GLSL constants, for the shader.
    static std::string PileConstants();

    struct PileSample {
        glm::vec3 normal;   // tangent space: x along u, y along v, z out of the surface
        float shadow;       // the detail map's alpha: light reaching into the pile
    };
    // The pile at a surface's uv, shaved 0..1, as the rug shader sees it (bilinear, without
    // the smaller copies): for pictures of the rug made without GL.
    static PileSample PileAt(glm::vec2 uv, float shaved);
};

}  // namespace Engine
