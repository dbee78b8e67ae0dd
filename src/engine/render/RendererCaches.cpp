// The renderer's GPU caches: meshes and textures uploaded as they change, let go once gone.
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/GlHeaders.h"

#include "engine/render/GpuMesh.h"
#include "engine/render/GpuTexture.h"
#include "engine/render/VertexLayout.h"

namespace Engine {

// The lambda sets up the GL names and the vertex layout of a new entry; the contents are uploaded
// below whenever the versions differ. The vertex array is bound only on those two paths, so a
// caller must bind it itself before drawing.
GpuMesh& Renderer::MeshFor(const MeshPtr& mesh) {
    GpuMesh& g = meshes_.For(mesh, [](GpuMesh& made) {
        glGenVertexArrays(1, &made.vao);
        glGenBuffers(1, &made.vbo);
        glGenBuffers(1, &made.ibo);
        glBindVertexArray(made.vao);
        glBindBuffer(GL_ARRAY_BUFFER, made.vbo);
        // The index buffer binding is stored in the vertex array, so it is made while made.vao is
        // bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, made.ibo);
        VertexLayout::DescribeMeshVertices();
        for (GLuint i = 0; i < VertexLayout::kInstanceAttributes; ++i)
            glVertexAttribDivisor(VertexLayout::kInstanceLocation + i, 1);
    });
    // The version number is the only sign of change: vertices or indices edited without a new
    // version are not uploaded.
    if (g.version != mesh->Version()) {
        // Bound first, because binding the index buffer would otherwise alter whichever vertex
        // array happened to be current.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, mesh->vertices.size() * sizeof(Vertex), mesh->vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh->indices.size() * sizeof(std::uint32_t), mesh->indices.data(),
                     GL_STATIC_DRAW);
        g.indexCount = static_cast<GLsizei>(mesh->indices.size());
        g.version = mesh->Version();
    }
    return g;
}

// Creates the shared GL objects if no frame has done so yet, since the white texture is one of
// them. On the normal path the texture is left bound to the active unit.
unsigned Renderer::TextureName(const TexturePtr& texture) {
    if (!glReady_) CreateGlObjects();
    if (!texture || texture->Empty()) return white_;
    GpuTexture& g = textures_.For(texture, [](GpuTexture& made) { glGenTextures(1, &made.id); });
    glBindTexture(GL_TEXTURE_2D, g.id);
    const Texture& t = *texture;
    const bool resized = g.width != t.Width() || g.height != t.Height();
    if (resized || g.version != t.Version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const DirtyRect d = t.ChangedSince(g.version);
        if (resized || (d.x0 <= 0 && d.y0 <= 0 && d.x1 >= t.Width() && d.y1 >= t.Height())) {
            // New, resized, or changed all over: all of it.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t.Pixels().data());
            stats_.texelsUploaded += static_cast<long>(t.Width()) * t.Height();
            g.width = t.Width();
            g.height = t.Height();
            ++stats_.textureUploads;
        } else if (!d.Empty()) {
            // The changed rectangle is clamped to the texture: at a width of 100, a span from -5
            // to 20 uploads columns 0 to 19.
            const int x0 = std::max(0, d.x0), y0 = std::max(0, d.y0);
            const int x1 = std::min(t.Width(), d.x1), y1 = std::min(t.Height(), d.y1);
            // The source rows are as wide as the whole texture, not the patch, so GL must be told
            // how far to step. In a texture 256 wide, a patch at (10, 3) starts (3 * 256 + 10) * 4
            // = 3112 bytes in. The setting is global and goes back to 0 for later uploads.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, t.Width());
            glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                            t.Pixels().data() + (static_cast<size_t>(y0) * t.Width() + x0) * 4);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            stats_.texelsUploaded += static_cast<long>(x1 - x0) * (y1 - y0);
            ++stats_.textureUploads;
        }
        // Both uploads write level 0 only, so the smaller levels are made again from it.
        if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        g.version = t.Version();
    }
    // Set on every call, so a changed filter or repeat flag takes effect without a new version of
    // the pixels.
    const GLint filter = t.linearFilter ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    const GLint minFilter = !t.mipmaps ? filter : t.linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.id;
}

// Batches hold shared references to their mesh and material, so the empty ones go before the
// caches are pruned. Erasing shifts the later batches down, which is why the index is rebuilt.
// Positions in batches_ taken earlier are invalid afterwards.
void Renderer::PruneCaches() {
    batches_.erase(std::remove_if(batches_.begin(), batches_.end(), [](const Batch& b) { return b.instances.empty(); }),
                   batches_.end());
    batchIndex_.clear();
    for (size_t i = 0; i < batches_.size(); ++i)
        batchIndex_[{static_cast<const void*>(batches_[i].mesh), static_cast<const void*>(batches_[i].material)}] = i;
    meshes_.Prune();
    textures_.Prune();
}

}  // namespace Engine
