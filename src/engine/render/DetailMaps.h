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
};

}  // namespace Engine
