#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Texture.h"

namespace Engine {

// PNG files from pictures in memory. Pictures are RGBA8 with row 0 at the bottom, as
// textures and the renderer's read-back keep them; the file has its rows top first.
class PngEncoder {
public:
    enum class Channels { Rgba, Rgb };   // Rgb drops alpha: an opaque picture's file is smaller

    // width * height * 4 bytes in; the whole file out (empty when it cannot be made).
    static std::vector<std::uint8_t> Encode(const std::uint8_t* rgba, int width, int height,
                                            Channels channels = Channels::Rgba);
    static std::vector<std::uint8_t> Encode(const Texture& picture, Channels channels = Channels::Rgba);
};

}  // namespace Engine
