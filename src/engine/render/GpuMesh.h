// A mesh as the GPU holds it: its vertex array, buffers and the version they were filled from.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/GlHeaders.h"
#include "engine/render/Mesh.h"

namespace Engine {

struct GpuMesh {
    std::weak_ptr<Mesh> source;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    bool instanceArrays = false;

    void Release() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

}  // namespace Engine
