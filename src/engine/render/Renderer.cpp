#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/render/GlHeaders.h"
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/DetailMaps.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Shaders.h"
#include "engine/render/UiDrawList.h"

namespace Engine {

struct Renderer::Program {
    GLuint id = 0;
    GLint viewProj = -1, color = -1, map = -1, mapST = -1, lightDir = -1, lightColor = -1, ambient = -1,
          cameraPos = -1, alphaCutoff = -1, cutout = -1, mask = -1, grassCut = -1, grassColor = -1, projection = -1, weave = -1, cameraRight = -1, cameraUp = -1, hasMap = -1, transform = -1,
          detail = -1, detailScale = -1, shave = -1, shaved = -1;
    std::string shader;
};

struct Renderer::GpuMesh {
    std::weak_ptr<Mesh> source;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    bool instanceArrays = false;
};

struct Renderer::GpuTexture {
    std::weak_ptr<Texture> source;
    GLuint id = 0;
    int width = 0, height = 0;
    std::uint64_t version = 0;
};

namespace {

constexpr GLuint kInstanceLocation = 3;   // 3..6 model matrix, 7 tint, 8 variation
constexpr GLuint kInstanceAttributes = 6;
constexpr GLsizei kUiFloats = 13;   // per UI vertex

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

GLuint MakeSolidTexture(glm::u8vec4 c) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &c[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

glm::vec4 TextureST(const Material& m) {
    for (const char* key : {"_BaseMap_ST", "_MainTex_ST"})
        if (m.HasColor(key)) return m.GetColor(key);
    return {1.f, 1.f, 0.f, 0.f};
}

}  // namespace

CameraView Renderer::DefaultView(float aspect) {
    CameraView v;
    v.position = {0.f, 0.f, -16.f};
    v.fieldOfView = 50.f;
    v.aspect = aspect;
    return v;
}

Renderer::Renderer(Runtime& runtime, std::string versionLine)
    : runtime_(runtime), registry_(runtime.Service<RenderRegistry>()), versionLine_(std::move(versionLine)) {}

// The GL objects come with the first frame submitted: a renderer that only builds frames (a
// headless test of what would be drawn) never touches GL.
void Renderer::CreateGlObjects() {
    glReady_ = true;
    white_ = MakeSolidTexture({255, 255, 255, 255});
    clear_ = MakeSolidTexture({0, 0, 0, 0});
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &dynamicVao_);
    glGenBuffers(1, &dynamicVbo_);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    // Lines reuse the mesh vertex layout with a constant identity instance.
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // UI: position, uv, colour, clip rectangle, texture slot (all floats).
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    const GLsizei stride = kUiFloats * sizeof(float);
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
    const float quad[] = {-0.5f, -0.5f, 0.f, 0.f, 0.5f, -0.5f, 1.f, 0.f, 0.5f, 0.5f, 1.f, 1.f,
                          -0.5f, -0.5f, 0.f, 0.f, 0.5f, 0.5f,  1.f, 1.f, -0.5f, 0.5f, 0.f, 1.f};
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(kInstanceLocation + i);
        glVertexAttribPointer(kInstanceLocation + i, 4, GL_FLOAT, GL_FALSE, 12 * sizeof(float),
                              reinterpret_cast<void*>(i * 4 * sizeof(float)));
        glVertexAttribDivisor(kInstanceLocation + i, 1);
    }
    glBindVertexArray(0);
}

Renderer::~Renderer() {
    if (contextGone_ || !glReady_) return;
    for (auto& [_, p] : programs_) glDeleteProgram(p->id);
    for (auto& [_, m] : meshes_) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ibo);
    }
    for (auto& [_, t] : textures_) glDeleteTextures(1, &t->id);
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

Renderer::Program& Renderer::ProgramFor(const std::string& shader) {
    auto it = programs_.find(shader);
    if (it != programs_.end()) return *it->second;
    const Shaders::Source src = Shaders::Get(shader);
    if (!Shaders::Known(shader)) Log::Warning("renderer: unknown shader \"" + shader + "\", drawing it as \"lit\"");
    auto p = std::make_unique<Program>();
    p->shader = shader;
    GLuint vs = Compile(GL_VERTEX_SHADER, versionLine_ + "\n" + src.vertex, shader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, versionLine_ + "\n" + src.fragment, shader);
    p->id = glCreateProgram();
    glAttachShader(p->id, vs);
    glAttachShader(p->id, fs);
    glLinkProgram(p->id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p->id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p->id, sizeof log, nullptr, log);
        throw std::runtime_error("shader \"" + shader + "\" does not link: " + log);
    }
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
    glUseProgram(p->id);
    if (p->map >= 0) glUniform1i(p->map, 0);
    // The UI's further textures of a run, on the units after the first.
    for (int unit = 1; unit < kUiTextures; ++unit) {
        const GLint at = loc(("u_map" + std::to_string(unit)).c_str());
        if (at >= 0) glUniform1i(at, unit);
    }
    if (p->cutout >= 0) glUniform1i(p->cutout, 1);
    if (p->projection >= 0) glUniform1i(p->projection, 2);
    if (p->mask >= 0) glUniform1i(p->mask, 3);
    if (p->detail >= 0) glUniform1i(p->detail, 4);
    if (p->shave >= 0) glUniform1i(p->shave, 5);
    auto& ref = *p;
    programs_[shader] = std::move(p);
    return ref;
}

Renderer::GpuMesh& Renderer::MeshFor(const MeshPtr& mesh) {
    auto& slot = meshes_[mesh.get()];
    if (slot && slot->source.lock() != mesh) {
        glDeleteVertexArrays(1, &slot->vao);
        glDeleteBuffers(1, &slot->vbo);
        glDeleteBuffers(1, &slot->ibo);
        slot.reset();
    }
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        slot->source = mesh;
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ibo);
        glBindVertexArray(slot->vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
        for (GLuint i = 0; i < kInstanceAttributes; ++i) glVertexAttribDivisor(kInstanceLocation + i, 1);
    }
    GpuMesh& g = *slot;
    if (g.version != mesh->Version()) {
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

unsigned Renderer::TextureName(const TexturePtr& texture) {
    if (!glReady_) CreateGlObjects();
    if (!texture || texture->Empty()) return white_;
    auto& slot = textures_[texture.get()];
    if (slot && slot->source.lock() != texture) {
        glDeleteTextures(1, &slot->id);
        slot.reset();
    }
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        slot->source = texture;
        glGenTextures(1, &slot->id);
    }
    GpuTexture& g = *slot;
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
            const int x0 = std::max(0, d.x0), y0 = std::max(0, d.y0);
            const int x1 = std::min(t.Width(), d.x1), y1 = std::min(t.Height(), d.y1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, t.Width());
            glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                            t.Pixels().data() + (static_cast<size_t>(y0) * t.Width() + x0) * 4);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            stats_.texelsUploaded += static_cast<long>(x1 - x0) * (y1 - y0);
            ++stats_.textureUploads;
        }
        if (t.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        g.version = t.Version();
    }
    const GLint filter = t.linearFilter ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    const GLint minFilter = !t.mipmaps ? filter : t.linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.id;
}

void Renderer::BindTexture(int unit, const TexturePtr& t, unsigned fallback) {
    glActiveTexture(GL_TEXTURE0 + unit);
    if (t && !t->Empty()) TextureName(t);
    else glBindTexture(GL_TEXTURE_2D, fallback);
}

void Renderer::BindMaterial(Program& p, const Material& m) {
    const glm::vec4 c = m.MainColor();
    glUniform4fv(p.color, 1, glm::value_ptr(c));
    if (p.mapST >= 0) glUniform4fv(p.mapST, 1, glm::value_ptr(TextureST(m)));
    if (p.alphaCutoff >= 0) glUniform1f(p.alphaCutoff, m.GetFloat("_Cutoff", 0.f));
    const bool burlap = p.shader == "burlap";
    BindTexture(0, m.MainTexture(), burlap ? clear_ : white_);
    if (p.cutout >= 0) {
        BindTexture(1, m.HasTexture("_CutoutMap") ? m.GetTexture("_CutoutMap") : m.MainTexture(), white_);
        glUniform1f(p.grassCut, m.GetFloat("_GrassCut", 0.f));
        glUniform4fv(p.grassColor, 1, glm::value_ptr(m.GetColor("_GrassColor", {0.92f, 0.89f, 0.82f, 1.f})));
    }
    if (p.mask >= 0) BindTexture(3, m.GetTexture("_MaskMap"), white_);
    if (p.detail >= 0) {
        // Yarn's plies by default; surfaces with a shave map are pile.
        const TexturePtr detail = m.HasTexture("_DetailMap") ? m.GetTexture("_DetailMap")
                                  : p.shave >= 0                ? DetailMaps::Pile()
                                                                : DetailMaps::Yarn();
        BindTexture(4, detail, white_);
        glUniform1f(p.detailScale, m.GetFloat("_DetailScale", 1.f));
    }
    if (p.shave >= 0) {
        BindTexture(5, m.GetTexture("_ShaveMap"), clear_);
        glUniform1f(p.shaved, m.GetFloat("_Shaved", 0.f));
    }
    if (p.projection >= 0) BindTexture(2, m.GetTexture("_ProjectionMap"), clear_);
    if (p.weave >= 0) glUniform1f(p.weave, m.GetFloat("_Weave", 48.f));
    glActiveTexture(GL_TEXTURE0);
}

void Renderer::SetInstanceArrays(GpuMesh& g, bool on) {
    if (g.instanceArrays == on) return;
    for (GLuint i = 0; i < kInstanceAttributes; ++i) {
        if (on) glEnableVertexAttribArray(kInstanceLocation + i);
        else glDisableVertexAttribArray(kInstanceLocation + i);
    }
    g.instanceArrays = on;
}

void Renderer::DrawSingle(GpuMesh& g, const Instance& in) {
    for (GLuint i = 0; i < 4; ++i) glVertexAttrib4fv(kInstanceLocation + i, glm::value_ptr(in.model[i]));
    glVertexAttrib4fv(kInstanceLocation + 4, glm::value_ptr(in.tint));
    glVertexAttrib1f(kInstanceLocation + 5, in.variation);
    glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
}

void Renderer::DrawBatch(Program&, GpuMesh& g, const Batch& b) {
    glBindVertexArray(g.vao);
    if (!instancing) {
        SetInstanceArrays(g, false);
        for (const Instance& in : b.instances) DrawSingle(g, in);
        return;
    }
    SetInstanceArrays(g, true);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t base = b.firstInstance * sizeof(Instance);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kInstanceLocation + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + offsetof(Instance, model) + i * sizeof(glm::vec4)));
    glVertexAttribPointer(kInstanceLocation + 4, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, tint)));
    glVertexAttribPointer(kInstanceLocation + 5, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, variation)));
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instances.size()));
    ++stats_.drawCalls;
}

void Renderer::Render(int width, int height) {
    BuildFrame(width, height);
    Submit(width, height);
}

void Renderer::BuildFrame(int width, int height) {
    ++frame_;
    const float aspect = height > 0 ? static_cast<float>(width) / height : 1.f;
    if (const Camera* cam = Camera::Main(runtime_)) {
        view_ = cam->View();
        view_.aspect = aspect;
    } else {
        view_ = DefaultView(aspect);
    }

    lightDir_ = glm::normalize(glm::vec3(0.35f, -0.55f, 0.75f));
    lightColor_ = glm::vec3(0.75f);
    if (!registry_.lights.empty()) {
        const DirectionalLight* l = registry_.lights.front();
        lightDir_ = glm::normalize(l->GetTransform().Forward());
        lightColor_ = l->color * l->intensity;
    }

    // Gather: one batch per mesh + material, transparent objects one by one.
    for (Batch& b : batches_) b.instances.clear();
    transparent_.clear();
    for (MeshRenderer* r : registry_.meshes) {
        if (!r->mesh || r->mesh->indices.empty()) continue;
        const glm::mat4& world = r->GetTransform().LocalToWorld();
        for (const MaterialPtr& m : r->materials) {
            if (!m) continue;
            if (m->transparent && !r->onGround) {
                const float d = glm::length(glm::vec3(world[3]) - view_.position);
                transparent_.push_back({r->mesh.get(), m.get(), r->mesh, m, {world, r->tint, r->variation}, d});
                continue;
            }
            auto key = std::make_pair(static_cast<const void*>(r->mesh.get()), static_cast<const void*>(m.get()));
            auto it = batchIndex_.find(key);
            size_t index;
            if (it == batchIndex_.end() || batches_[it->second].mesh != r->mesh.get() ||
                batches_[it->second].material != m.get()) {
                index = batches_.size();
                batches_.push_back({r->mesh.get(), m.get(), r->mesh, m, {}, 0, m->transparent});
                batchIndex_[key] = index;
            } else {
                index = it->second;
            }
            batches_[index].instances.push_back({world, r->tint, r->variation});
        }
    }
    // Batches that drew nothing this frame are dropped now and then, so freed meshes and
    // materials are not kept alive by the cache.
    if (frame_ % 120 == 0) PruneCaches();

    order_.clear();
    groundOrder_.clear();
    size_t total = 0;
    for (size_t i = 0; i < batches_.size(); ++i) {
        Batch& b = batches_[i];
        if (b.instances.empty()) continue;
        (b.ground ? groundOrder_ : order_).push_back(i);
        total += b.instances.size();
        if (!b.ground) continue;
        // Where they overlap they blend far to near, as the other transparent ones do.
        const glm::vec3 eye = view_.position;
        std::stable_sort(b.instances.begin(), b.instances.end(), [&](const Instance& x, const Instance& y) {
            return glm::length(glm::vec3(x.model[3]) - eye) > glm::length(glm::vec3(y.model[3]) - eye);
        });
        const float nearest = glm::length(glm::vec3(b.instances.back().model[3]) - eye);
        if (groundOrder_.size() == 1 || nearest < groundDistance_) groundDistance_ = nearest;
        if (groundOrder_.size() == 1 || b.material->renderQueue > groundQueue_) groundQueue_ = b.material->renderQueue;
    }
    std::sort(order_.begin(), order_.end(), [&](size_t a, size_t b) {
        const Material* ma = batches_[a].material;
        const Material* mb = batches_[b].material;
        if (ma->Shader() != mb->Shader()) return ma->Shader() < mb->Shader();
        return ma < mb;
    });
    if (instancing) {
        instanceData_.resize(total);
        size_t at = 0;
        for (const std::vector<size_t>* list : {&order_, &groundOrder_})
            for (size_t i : *list) {
                Batch& b = batches_[i];
                b.firstInstance = at;
                std::copy(b.instances.begin(), b.instances.end(), instanceData_.begin() + static_cast<long>(at));
                at += b.instances.size();
            }
    }
    TakeFingerprint(width, height);
}

// Whatever Submit reads goes in, in the order it draws.
void Renderer::TakeFingerprint(int width, int height) {
    FrameFingerprint& f = print_;
    f.Begin();
    f.Add(width);
    f.Add(height);
    f.Add(instancing);
    f.Add(view_.position);
    f.Add(view_.rotation);
    f.Add(view_.fieldOfView);
    f.Add(view_.nearClip);
    f.Add(view_.farClip);
    f.Add(view_.aspect);
    f.Add(lightDir_);
    f.Add(lightColor_);
    f.Add(registry_.ambient);
    f.Add(registry_.clearColor);
    f.Add(order_.size());
    for (size_t i : order_) {
        const Batch& b = batches_[i];
        f.Add(b.meshRef);
        f.Add(*b.material);
        f.AddBytes(b.instances.data(), b.instances.size() * sizeof(Instance));
    }
    f.Add(groundOrder_.size());
    f.Add(groundDistance_);
    for (size_t i : groundOrder_) {
        const Batch& b = batches_[i];
        f.Add(b.meshRef);
        f.Add(*b.material);
        f.AddBytes(b.instances.data(), b.instances.size() * sizeof(Instance));
    }
    f.Add(transparent_.size());
    for (const Transparent& t : transparent_) {
        f.Add(t.meshRef);
        f.Add(*t.material);
        f.Add(t.instance);
        f.Add(t.distance);
    }
    f.Add(registry_.lines.size());
    for (const LineRenderer* l : registry_.lines) {
        f.AddBytes(l->points.data(), l->points.size() * sizeof(glm::vec3));
        f.Add(l->width);
        f.Add(static_cast<std::uint8_t>(l->loop | l->worldSpace << 1));
        if (!l->worldSpace) f.Add(l->GetTransform().LocalToWorld());
        f.Add(l->material != nullptr);
        if (l->material) f.Add(*l->material);
    }
    f.Add(registry_.particles.size());
    for (const ParticleRenderer* r : registry_.particles) {
        const ParticleSpan span = r->Span();
        const size_t count = span.particles ? span.count : 0;
        f.Add(count);
        for (size_t i = 0; i < count; ++i) {
            const Particle& q = span.particles[i];
            f.Add(q.position);
            f.Add(q.color);
            f.Add(q.size);
            f.Add(q.rotation);
        }
        f.Add(span.tint);
        f.Add(r->Color());
        f.Add(r->Texture());
        f.Add(r->additive);
    }
    const UiDrawList* ui = uiSource_ ? uiSource_() : nullptr;
    f.Add(ui != nullptr);
    if (ui) {
        f.Add(ui->ScreenSize());
        f.Add(ui->Layers().size());
        for (const UiLayer& layer : ui->Layers()) {
            f.Add(layer.space);
            f.Add(layer.world);
            f.Add(layer.firstQuad);
            f.Add(layer.quadCount);
        }
        f.Add(ui->QuadCount());
        for (const UiQuad& q : ui->Quads()) {
            f.Add(q.corners);
            f.Add(q.uvs);
            f.Add(q.color);
            f.Add(q.clip);
            f.Add(q.texture);
        }
    }
    fingerprint_ = f.Finish();
}

void Renderer::Submit(int width, int height) {
    if (!glReady_) CreateGlObjects();
    stats_ = {};
    const glm::mat4 viewProj = view_.ViewProjection();
    if (instancing && !instanceData_.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, instanceData_.size() * sizeof(Instance), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, instanceData_.size() * sizeof(Instance), instanceData_.data());
    }

    glViewport(0, 0, width, height);
    const glm::vec4 cc = registry_.clearColor;
    glClearColor(cc.r, cc.g, cc.b, cc.a);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);

    Program* current = nullptr;
    auto use = [&](const std::string& shader) -> Program& {
        Program& p = ProgramFor(shader);
        if (current != &p) {
            glUseProgram(p.id);
            glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            if (p.lightDir >= 0) glUniform3fv(p.lightDir, 1, glm::value_ptr(lightDir_));
            if (p.lightColor >= 0) glUniform3fv(p.lightColor, 1, glm::value_ptr(lightColor_));
            if (p.ambient >= 0) glUniform3fv(p.ambient, 1, glm::value_ptr(registry_.ambient));
            if (p.cameraPos >= 0) glUniform3fv(p.cameraPos, 1, glm::value_ptr(view_.position));
            current = &p;
        }
        return p;
    };

    auto drawBatch = [&](Batch& b) {
        Program& p = use(b.material->Shader());
        BindMaterial(p, *b.material);
        GpuMesh& g = MeshFor(b.meshRef);
        DrawBatch(p, g, b);
        ++stats_.batches;
        stats_.instances += static_cast<long>(b.instances.size());
        stats_.triangles += static_cast<long>(b.instances.size()) * g.indexCount / 3;
    };
    for (size_t i : order_) drawBatch(batches_[i]);

    DrawLines();
    current = nullptr;

    if (!transparent_.empty() || !groundOrder_.empty()) {
        std::stable_sort(transparent_.begin(), transparent_.end(), [](const Transparent& a, const Transparent& b) {
            if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
            return a.distance > b.distance;
        });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // The ground's shadows go in at the nearest one's turn: each darkens what lies under it
        // farther away, as when they were drawn one by one.
        bool groundDrawn = groundOrder_.empty();
        auto drawGround = [&] {
            for (size_t i : groundOrder_) drawBatch(batches_[i]);
            groundDrawn = true;
        };
        for (const Transparent& t : transparent_) {
            if (!groundDrawn && (groundQueue_ < t.material->renderQueue ||
                                 (groundQueue_ == t.material->renderQueue && groundDistance_ > t.distance)))
                drawGround();
            Program& p = use(t.material->Shader());
            BindMaterial(p, *t.material);
            GpuMesh& g = MeshFor(t.meshRef);
            glBindVertexArray(g.vao);
            SetInstanceArrays(g, false);
            DrawSingle(g, t.instance);
            ++stats_.instances;
            stats_.triangles += g.indexCount / 3;
        }
        if (!groundDrawn) drawGround();
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    DrawParticles();
    DrawUi(width, height);
    glBindVertexArray(0);
}

void Renderer::DrawParticles() {
    if (registry_.particles.empty()) return;
    Program& p = ProgramFor("particle");
    glUseProgram(p.id);
    const glm::mat4 viewProj = view_.ViewProjection();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(p.cameraRight, 1, glm::value_ptr(view_.Right()));
    glUniform3fv(p.cameraUp, 1, glm::value_ptr(view_.Up()));
    glBindVertexArray(particleVao_);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);
    for (const ParticleRenderer* r : registry_.particles) {
        const ParticleSpan span = r->Span();
        if (!span.particles || span.count == 0) continue;
        scratch_.clear();
        scratch_.reserve(span.count * 12);
        for (size_t i = 0; i < span.count; ++i) {
            const Particle& q = span.particles[i];
            const glm::vec4 c = q.color * span.tint;
            scratch_.insert(scratch_.end(), {q.position.x, q.position.y, q.position.z, q.size, c.r, c.g, c.b, c.a,
                                             glm::radians(q.rotation), 0.f, 0.f, 0.f});
        }
        glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
        glBufferData(GL_ARRAY_BUFFER, scratch_.size() * sizeof(float), scratch_.data(), GL_STREAM_DRAW);
        const glm::vec4 colour = r->Color();
        glUniform4fv(p.color, 1, glm::value_ptr(colour));
        const TexturePtr tex = r->Texture();
        glUniform1f(p.hasMap, tex && !tex->Empty() ? 1.f : 0.f);
        BindTexture(0, tex, white_);
        if (r->additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(span.count));
        ++stats_.drawCalls;
        stats_.instances += static_cast<long>(span.count);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::DrawLines() {
    if (registry_.lines.empty()) return;
    // Each line becomes a ribbon facing the camera, built on the CPU in world space.
    std::vector<Vertex> verts;
    struct Range {
        GLint first;
        GLsizei count;
        const LineRenderer* line;
    };
    std::vector<Range> ranges;
    for (const LineRenderer* l : registry_.lines) {
        if (l->points.size() < 2) continue;
        std::vector<glm::vec3> pts;
        pts.reserve(l->points.size() + 1);
        const glm::mat4& toWorld = l->GetTransform().LocalToWorld();
        for (const glm::vec3& p : l->points) pts.push_back(l->worldSpace ? p : glm::vec3(toWorld * glm::vec4(p, 1.f)));
        if (l->loop) pts.push_back(pts.front());
        const GLint first = static_cast<GLint>(verts.size());
        const float half = l->width * 0.5f;
        for (size_t i = 0; i < pts.size(); ++i) {
            const glm::vec3 prev = pts[i > 0 ? i - 1 : i];
            const glm::vec3 next = pts[i + 1 < pts.size() ? i + 1 : i];
            glm::vec3 tangent = next - prev;
            if (glm::length(tangent) < 1e-6f) tangent = {1, 0, 0};
            const glm::vec3 toEye = view_.position - pts[i];
            glm::vec3 side = glm::cross(tangent, toEye);
            if (glm::length(side) < 1e-6f) side = {0, 1, 0};
            side = glm::normalize(side) * half;
            const float u = static_cast<float>(i) / (pts.size() - 1);
            const glm::vec3 n = glm::length(toEye) > 0 ? glm::normalize(toEye) : glm::vec3(0, 0, -1);
            verts.push_back({pts[i] - side, n, {u, 0.f}});
            verts.push_back({pts[i] + side, n, {u, 1.f}});
        }
        ranges.push_back({first, static_cast<GLsizei>(verts.size()) - first, l});
    }
    if (ranges.empty()) return;
    glBindVertexArray(dynamicVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, verts.size() * sizeof(Vertex), verts.data(), GL_STREAM_DRAW);
    Program& p = ProgramFor("line");
    glUseProgram(p.id);
    const glm::mat4 viewProj = view_.ViewProjection();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    const glm::mat4 identity(1.f);
    for (GLuint i = 0; i < 4; ++i) glVertexAttrib4fv(kInstanceLocation + i, glm::value_ptr(identity[i]));
    glVertexAttrib4f(kInstanceLocation + 4, 1.f, 1.f, 1.f, 1.f);
    glVertexAttrib1f(kInstanceLocation + 5, 0.f);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Range& r : ranges) {
        Material fallback("Line", "line");
        const Material& m = r.line->material ? *r.line->material : fallback;
        BindMaterial(p, m);
        glDrawArrays(GL_TRIANGLE_STRIP, r.first, r.count);
        ++stats_.drawCalls;
    }
    glDisable(GL_BLEND);
}

void Renderer::DrawUi(int width, int height) {
    if (!uiSource_) return;
    const UiDrawList* list = uiSource_();
    if (!list || list->QuadCount() == 0) return;
    Program& p = ProgramFor("ui");
    glUseProgram(p.id);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glActiveTexture(GL_TEXTURE0);

    const glm::vec2 screen = list->ScreenSize().x > 0 ? list->ScreenSize() : glm::vec2(width, height);
    const glm::mat4 ortho = glm::ortho(0.f, screen.x, 0.f, screen.y, -1.f, 1.f);
    const glm::mat4 viewProj = view_.ViewProjection();

    // Consecutive quads of a layer share a draw while they need at most kUiTextures textures:
    // each quad says which of the run's units it samples (0: none, it is its colour alone).
    uiRuns_.clear();
    uiSlots_.assign(list->QuadCount(), 0.f);
    for (const UiLayer& layer : list->Layers()) {
        const UiQuad* quads = list->LayerQuads(layer);
        std::uint32_t at = 0;
        while (at < layer.quadCount) {
            UiRun r;
            r.first = layer.firstQuad + at;
            for (; at < layer.quadCount; ++at) {
                const TexturePtr& t = quads[at].texture;
                int slot = 0;
                if (t) {
                    while (slot < r.used && r.textures[slot].get() != t.get()) ++slot;
                    if (slot == kUiTextures) break;
                    if (slot == r.used) r.textures[r.used++] = t;
                    ++slot;
                }
                uiSlots_[layer.firstQuad + at] = static_cast<float>(slot);
            }
            r.count = layer.firstQuad + at - r.first;
            uiRuns_.push_back(std::move(r));
        }
    }

    // All quads go into one buffer.
    scratch_.clear();
    scratch_.reserve(list->QuadCount() * 6 * kUiFloats);
    static const int kCorner[6] = {0, 1, 2, 0, 2, 3};
    const std::vector<UiQuad>& all = list->Quads();
    for (size_t i = 0; i < all.size(); ++i) {
        const UiQuad& q = all[i];
        const UiRect clip = q.clip;
        for (int k : kCorner) {
            scratch_.insert(scratch_.end(), {q.corners[k].x, q.corners[k].y, q.uvs[k].x, q.uvs[k].y, q.color.r,
                                             q.color.g, q.color.b, q.color.a, clip.min.x, clip.min.y, clip.max.x,
                                             clip.max.y, uiSlots_[i]});
        }
    }
    glBufferData(GL_ARRAY_BUFFER, scratch_.size() * sizeof(float), scratch_.data(), GL_STREAM_DRAW);

    size_t run = 0;
    for (const UiLayer& layer : list->Layers()) {
        if (layer.quadCount == 0) continue;
        const bool world = layer.space == UiLayer::Space::World;
        const glm::mat4 transform = world ? viewProj * layer.world : ortho;
        if (world) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        glUniformMatrix4fv(p.transform, 1, GL_FALSE, glm::value_ptr(transform));
        for (std::uint32_t drawn = 0; drawn < layer.quadCount; ++run) {
            const UiRun& r = uiRuns_[run];
            drawn += r.count;
            for (int unit = 0; unit < kUiTextures; ++unit) BindTexture(unit, r.textures[unit], white_);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first * 6), static_cast<GLsizei>(r.count * 6));
            ++stats_.drawCalls;
        }
    }
    glActiveTexture(GL_TEXTURE0);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
}

void Renderer::PruneCaches() {
    batches_.erase(std::remove_if(batches_.begin(), batches_.end(), [](const Batch& b) { return b.instances.empty(); }),
                   batches_.end());
    batchIndex_.clear();
    for (size_t i = 0; i < batches_.size(); ++i)
        batchIndex_[{static_cast<const void*>(batches_[i].mesh), static_cast<const void*>(batches_[i].material)}] = i;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second->source.expired()) {
            glDeleteVertexArrays(1, &it->second->vao);
            glDeleteBuffers(1, &it->second->vbo);
            glDeleteBuffers(1, &it->second->ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->source.expired()) {
            glDeleteTextures(1, &it->second->id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace Engine
