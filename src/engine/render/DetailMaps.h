#pragma once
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
};

}  // namespace Engine
