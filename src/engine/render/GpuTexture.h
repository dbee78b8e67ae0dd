// A texture as the GPU holds it: its name, size and the version it was uploaded from.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Texture.h"
#include "engine/render/GlHeaders.h"

namespace Engine {

struct GpuTexture {
    std::weak_ptr<Texture> source;
    GLuint id = 0;
    int width = 0, height = 0;
    std::uint64_t version = 0;

    void Release() { glDeleteTextures(1, &id); }
};

}  // namespace Engine
