// The renderer's life: its GL objects (made with the first frame) and its shader programs.
#include "engine/render/Renderer.h"

#include <stdexcept>

#include "engine/render/GlHeaders.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/GpuProgram.h"
#include "engine/render/GpuTexture.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Shaders.h"
#include "engine/render/VertexLayout.h"

namespace Engine {

namespace {

// Returns a shader object that the caller must delete. On failure it deletes the object itself and
// throws with the driver's log, cut to 2047 characters and the terminator.
GLuint Compile(GLenum kind, const std::string& source, const std::string& name) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error("shader \"" + name + "\" does not compile: " + log);
    }
    return s;
}

// Makes a 1x1 texture and leaves it bound to the active unit. The minifying filter has to be set:
// GL's default one wants mipmaps, and without them the texture would be incomplete and not sample
// as its colour.
GLuint MakeSolidTexture(glm::u8vec4 c) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &c[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

}  // namespace

CameraView Renderer::DefaultView(float aspect) {
    CameraView v;
    v.position = {0.f, 0.f, -16.f};
    v.fieldOfView = 50.f;
    v.aspect = aspect;
    return v;
}

// The registry is held by reference from the runtime's services, so the runtime must outlive the
// renderer.
Renderer::Renderer(Runtime& runtime, std::string versionLine)
    : runtime_(runtime), registry_(runtime.Service<RenderRegistry>()), versionLine_(std::move(versionLine)) {}

// The GL objects come with the first frame submitted: a renderer that only builds frames (a
// headless test of what would be drawn) never touches GL.
void Renderer::CreateGlObjects() {
    // This flag keeps the creation to one time, and the destructor reads it to know whether there
    // is anything to delete.
    glReady_ = true;
    // TextureName hands out the white texture for a missing or empty one; multiplying by white
    // leaves a colour unchanged.
    white_ = MakeSolidTexture({255, 255, 255, 255});
    clear_ = MakeSolidTexture({0, 0, 0, 0});
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    // Lines reuse the mesh vertex layout with a constant identity instance.
    glBindVertexArray(dynamicVao_);
    // glVertexAttribPointer records the buffer bound to GL_ARRAY_BUFFER at the time of the call,
    // so the buffer must be bound before the layout is described. The same order holds for the two
    // vertex arrays below.
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    VertexLayout::DescribeMeshVertices();
    // UI: position, uv, colour, clip rectangle, texture slot (all floats).
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    const GLsizei stride = VertexLayout::kUiFloats * sizeof(float);
    // Five attributes at locations 0 to 4, starting at floats 0, 2, 4, 8 and 12, 13 floats in all.
    // The stride from kUiFloats has to agree with that sum.
    const GLint sizes[] = {2, 2, 4, 4, 1};
    size_t offset = 0;
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        offset += sizes[i];
    }
    // Particles: a unit square (corners at +-0.5) and per-particle centre + size, colour, rotation.
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleQuad_);
    glGenBuffers(1, &particleInstances_);
    glBindVertexArray(particleVao_);
    // Six vertices, two triangles, each vertex being x, y, u, v. The data does not change, so it
    // is uploaded just this once.
    const float quad[] = {-0.5f, -0.5f, 0.f, 0.f, 0.5f, -0.5f, 1.f, 0.f, 0.5f, 0.5f, 1.f, 1.f,
                          -0.5f, -0.5f, 0.f, 0.f, 0.5f, 0.5f,  1.f, 1.f, -0.5f, 0.5f, 0.f, 1.f};
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    // Three vec4 per particle, 12 floats, at byte offsets 0, 16 and 32. The divisor of 1 moves
    // them on once per particle, while the square's corners advance per vertex.
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(VertexLayout::kInstanceLocation + i);
        glVertexAttribPointer(VertexLayout::kInstanceLocation + i, 4, GL_FLOAT, GL_FALSE, 12 * sizeof(float),
                              reinterpret_cast<void*>(i * 4 * sizeof(float)));
        glVertexAttribDivisor(VertexLayout::kInstanceLocation + i, 1);
    }
    // Unbinding keeps later attribute or index buffer calls from changing the particle layout by
    // accident.
    glBindVertexArray(0);
}

// Deletes GL objects, so the context must still be current unless AbandonContext was called. It
// does nothing when no GL object was ever made, as in a renderer that only builds frames.
Renderer::~Renderer() {
    if (contextGone_ || !glReady_) return;
    for (auto& [_, p] : programs_) glDeleteProgram(p->id);
    meshes_.ReleaseAll();
    textures_.ReleaseAll();
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &clear_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &dynamicVao_);
    glDeleteBuffers(1, &dynamicVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteBuffers(1, &particleQuad_);
    glDeleteBuffers(1, &particleInstances_);
}

void Renderer::Render(int width, int height) {
    BuildFrame(width, height);
    Submit(width, height);
}

// Programs are built on first use and kept under the name asked for. An unknown name gets an entry
// of its own as well, so its warning is logged once and not on every draw. When compiling or
// linking throws, nothing is stored and the next request tries again.
GpuProgram& Renderer::ProgramFor(const std::string& shader) {
    auto it = programs_.find(shader);
    if (it != programs_.end()) return *it->second;
    const Shaders::Source src = Shaders::Get(shader);
    if (!Shaders::Known(shader)) Log::Warning("renderer: unknown shader \"" + shader + "\", drawing it as \"lit\"");
    auto p = std::make_unique<GpuProgram>();
    p->shader = shader;
    // GLSL wants #version ahead of all other code, so the line goes in front of the source, with a
    // line break to end it.
    GLuint vs = Compile(GL_VERTEX_SHADER, versionLine_ + "\n" + src.vertex, shader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, versionLine_ + "\n" + src.fragment, shader);
    p->id = glCreateProgram();
    glAttachShader(p->id, vs);
    glAttachShader(p->id, fs);
    glLinkProgram(p->id);
    // Shaders attached to a program are only marked here; GL frees them when the program itself is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p->id, sizeof log, nullptr, log);
        throw std::runtime_error("shader \"" + shader + "\" does not link: " + log);
    }
    // A uniform the shader lacks, or that the linker dropped, gives -1. glUniform calls ignore
    // that location, so one GpuProgram record serves all shaders.
    auto loc = [&](const char* n) { return glGetUniformLocation(p->id, n); };
    p->viewProj = loc("u_viewProj");
    p->color = loc("u_color");
    p->map = loc("u_map");
    p->mapST = loc("u_mapST");
    p->lightDir = loc("u_lightDir");
    p->lightColor = loc("u_lightColor");
    p->ambient = loc("u_ambient");
    p->cameraPos = loc("u_cameraPos");
    p->alphaCutoff = loc("u_alphaCutoff");
    p->cutout = loc("u_cutout");
    p->mask = loc("u_mask");
    p->grassCut = loc("u_grassCut");
    p->grassColor = loc("u_grassColor");
    p->projection = loc("u_projection");
    p->weave = loc("u_weave");
    p->cameraRight = loc("u_cameraRight");
    p->cameraUp = loc("u_cameraUp");
    p->hasMap = loc("u_hasMap");
    p->transform = loc("u_transform");
    p->detail = loc("u_detail");
    p->detailScale = loc("u_detailScale");
    p->shave = loc("u_shave");
    p->shaved = loc("u_shaved");
    // Sampler units can only be set on the program in use, and they stay with it, so setting them
    // here once is enough. The new program is left current.
    glUseProgram(p->id);
    if (p->map >= 0) glUniform1i(p->map, 0);
    // The UI's further textures of a run, on the units after the first.
    for (int unit = 1; unit < kUiTextures; ++unit) {
        // Gives u_map1 to u_map3 the units 1 to 3. u_cutout, u_projection and u_mask below take
        // the same units, so one shader cannot have separate textures for both sets.
        const GLint at = loc(("u_map" + std::to_string(unit)).c_str());
        if (at >= 0) glUniform1i(at, unit);
    }
    if (p->cutout >= 0) glUniform1i(p->cutout, 1);
    if (p->projection >= 0) glUniform1i(p->projection, 2);
    if (p->mask >= 0) glUniform1i(p->mask, 3);
    if (p->detail >= 0) glUniform1i(p->detail, 4);
    if (p->shave >= 0) glUniform1i(p->shave, 5);
    // Taken before the pointer moves into the map. The program itself lives on the heap, so the
    // reference stays good when the map grows.
    auto& ref = *p;
    programs_[shader] = std::move(p);
    return ref;
}

}  // namespace Engine
