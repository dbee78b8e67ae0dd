// A linked shader program and where its uniforms are (-1: the shader has none of that name).
#pragma once
#include <string>

#include "engine/render/GlHeaders.h"

namespace Engine {

struct GpuProgram {
    GLuint id = 0;
    GLint viewProj = -1, color = -1, map = -1, mapST = -1, lightDir = -1, lightColor = -1, ambient = -1,
          cameraPos = -1, alphaCutoff = -1, cutout = -1, mask = -1, grassCut = -1, grassColor = -1, projection = -1, weave = -1, cameraRight = -1, cameraUp = -1, hasMap = -1, transform = -1,
          detail = -1, detailScale = -1, shave = -1, shaved = -1;
    std::string shader;
};

}  // namespace Engine
