#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/camera/CameraView.h"
#include "engine/core/Material.h"
#include "engine/core/Texture.h"
#include "engine/render/FrameFingerprint.h"
#include "engine/render/GpuCache.h"
#include "engine/render/Mesh.h"

namespace Engine {

class Runtime;
class RenderRegistry;
struct GpuMesh;
struct GpuProgram;
struct GpuTexture;
class UiDrawList;

// What one frame cost the GPU driver, counted on our side.
struct RenderStats {
    int drawCalls = 0;
    int batches = 0;          // distinct mesh + material pairs drawn
    long instances = 0;
    long triangles = 0;
    int textureUploads = 0;   // full or partial
    long texelsUploaded = 0;
};

// Draws the live renderers of a runtime (see RenderRegistry) with OpenGL 3.3 core /
// OpenGL ES 3.0. Needs the GL context current from its first Submit on; BuildFrame alone
// (the fingerprint of what would be drawn) makes no GL call.
// Opaque objects sharing a mesh and a material go in one instanced call; transparent
// ones follow, far to near, one by one, but those on the ground together, instanced the same
// way, at the nearest one's turn; lines, particles and the UI last.
class Renderer {
public:
    // versionLine: the GLSL version line the context speaks ("#version 330 core", "#version 300 es").
    Renderer(Runtime& runtime, std::string versionLine);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The UI draw list of the frame, or nullptr; read in Render. None until whoever draws the
    // frames sets it (the platform: the UI service's).
    void SetUiSource(std::function<const UiDrawList*()> source) { uiSource_ = std::move(source); }

    // Draws one frame into the bound framebuffer over (0, 0, width, height):
    // BuildFrame then Submit.
    void Render(int width, int height);
    // The CPU half: camera, light, batches and sorted instance data; no GL calls.
    void BuildFrame(int width, int height);
    // The GL half: uploads and draw calls for what BuildFrame gathered.
    void Submit(int width, int height);

    // Everything the frame BuildFrame gathered puts on the screen, its size included: a frame
    // with the fingerprint of the last one drawn would draw the same picture.
    std::uint64_t Fingerprint() const { return fingerprint_; }

    // Of the last frame submitted.
    const RenderStats& Stats() const { return stats_; }
    // The camera of the last frame: the main camera's view, or DefaultView() without one.
    const CameraView& LastView() const { return view_; }
    // Off: every object gets its own draw call (for comparison in benchmarks).
    bool instancing = true;

    // The GL name of a texture, uploading what changed since the last call.
    unsigned TextureName(const TexturePtr& texture);

    // The GL context went away and took every object with it: the destructor deletes nothing.
    // A renderer made on the new context fills its caches again as things are drawn.
    void AbandonContext() { contextGone_ = true; }

    // A front camera looking along +Z at the origin.
    static CameraView DefaultView(float aspect);

private:
    struct Instance {
        glm::mat4 model;
        glm::vec4 tint;
        float variation;
    };
    struct Batch {
        Mesh* mesh = nullptr;
        Material* material = nullptr;
        MeshPtr meshRef;
        MaterialPtr materialRef;
        std::vector<Instance> instances;
        size_t firstInstance = 0;
        bool ground = false;   // transparent, on the ground: drawn before the other transparent ones
    };
    struct Transparent {
        Mesh* mesh;
        Material* material;
        MeshPtr meshRef;
        MaterialPtr materialRef;
        Instance instance;
        float distance;
    };
    // Quads of one UI layer drawn in one call, with the textures they sample.
    static constexpr int kUiTextures = 4;
    struct UiRun {
        std::uint32_t first = 0, count = 0;
        TexturePtr textures[kUiTextures];
        int used = 0;
    };
    struct PairHash {
        size_t operator()(const std::pair<const void*, const void*>& p) const {
            return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
        }
    };

    GpuProgram& ProgramFor(const std::string& shader);
    GpuMesh& MeshFor(const MeshPtr& mesh);
    void BindMaterial(GpuProgram& p, const Material& m);
    void BindTexture(int unit, const TexturePtr& t, unsigned fallback);
    void SetInstanceArrays(GpuMesh& g, bool on);
    void DrawBatch(GpuProgram& p, GpuMesh& g, const Batch& b);
    void DrawSingle(GpuMesh& g, const Instance& in);
    void DrawLines();
    void DrawParticles();
    void DrawUi(int width, int height);
    void PruneCaches();
    void CreateGlObjects();
    void TakeFingerprint(int width, int height);

    Runtime& runtime_;
    RenderRegistry& registry_;
    std::string versionLine_;
    std::function<const UiDrawList*()> uiSource_;
    CameraView view_;
    glm::vec3 lightDir_{0.f, 0.f, 1.f};
    glm::vec3 lightColor_{1.f};
    RenderStats stats_;
    long frame_ = 0;
    bool contextGone_ = false;
    bool glReady_ = false;
    FrameFingerprint print_;
    std::uint64_t fingerprint_ = 0;

    std::unordered_map<std::string, std::unique_ptr<GpuProgram>> programs_;
    GpuCache<Mesh, GpuMesh> meshes_;
    GpuCache<Texture, GpuTexture> textures_;
    std::unordered_map<std::pair<const void*, const void*>, size_t, PairHash> batchIndex_;
    std::vector<Batch> batches_;
    std::vector<size_t> order_;
    std::vector<size_t> groundOrder_;
    float groundDistance_ = 0.f;   // the nearest ground shadow's, where they go in the transparent order
    int groundQueue_ = 0;
    std::vector<Transparent> transparent_;
    std::vector<Instance> instanceData_;
    unsigned instanceBuffer_ = 0;
    unsigned white_ = 0, clear_ = 0;
    unsigned dynamicVao_ = 0, dynamicVbo_ = 0;   // lines and particles
    unsigned uiVao_ = 0, uiVbo_ = 0;
    unsigned particleVao_ = 0, particleQuad_ = 0, particleInstances_ = 0;
    std::vector<float> scratch_;
    std::vector<UiRun> uiRuns_;
    std::vector<float> uiSlots_;   // per quad: which of its run's textures it samples
};

}  // namespace Engine
