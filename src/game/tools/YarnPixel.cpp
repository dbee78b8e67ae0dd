#include "game/tools/YarnPixel.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "game/core/GeneralPool.h"
#include "game/core/TuftRules.h"

Engine::MaterialPtr YarnPixel::Material() const { return meshRenderer ? meshRenderer->GetMaterial() : nullptr; }

void YarnPixel::Material(Engine::MaterialPtr material) {
    if (meshRenderer) meshRenderer->SetMaterial(std::move(material));
}

namespace {

// Each new piece, and each piece handed out again, looks a little different from the one
// before: steps of the golden ratio never bring two neighbours close.
float NextVariation() {
    static std::uint32_t count = 0;
    const double v = static_cast<double>(++count) * 0.6180339887498949;
    return static_cast<float>(v - std::floor(v));
}

}  // namespace

void YarnPixel::OnCreate() {
    madeWith_ = Material();
    if (meshRenderer) meshRenderer->variation = NextVariation();
}

void YarnPixel::OnSpawned() {
    if (meshRenderer) meshRenderer->variation = NextVariation();
}

void YarnPixel::OnDespawned() {
    // Without a pool instance the pixel keeps its parent, but its rotation and material are still
    // reset.
    if (GeneralPool* pool = GeneralPool::Instance()) GetTransform().SetParent(&pool->GetTransform(), true);
    GetTransform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    if (madeWith_) Material(madeWith_);
}

Engine::MeshPtr YarnPixel::SharedMesh() {
    static Engine::MeshPtr mesh = [] {
        // A rounded strand lying on the cloth: a low dome across the yarn, dipping towards
        // both ends along it where the needle went in, so a row of pieces reads as stitches.
        // The top alone, on a 5 x 3 grid (16 triangles): its edges rest on the cloth, and the
        // yarn shader's relief does what more triangles would.
        auto m = std::make_shared<Engine::Mesh>("YarnTuft");
        const glm::vec2 size = Kesto::Tools::kYarnPieceSize;
        constexpr float kHeight = kYarnHeight, kEdge = 0.012f, kEnds = 0.72f;
        constexpr int kAcross = 5, kAlong = 3;
        auto height = [&](float a, float b) {   // a, b in -1..1 across and along
            const float dome = std::sqrt(std::max(0.f, 1.f - a * a));
            const float dip = kEnds + (1.f - kEnds) * std::cos(b * 1.5707963f);
            return kEdge + (kHeight - kEdge) * dome * dip;
        };
        for (int j = 0; j < kAlong; ++j)
            for (int i = 0; i < kAcross; ++i) {
                const float a = -1.f + 2.f * i / (kAcross - 1), b = -1.f + 2.f * j / (kAlong - 1);
                // Edge vertices lean out a little so the rounded side meets the cloth.
                const float spread = i == 0 || i == kAcross - 1 ? 1.04f : 1.f;
                Engine::Vertex v;
                v.position = {0.5f * size.x * a * spread, height(a, b), 0.5f * size.y * b};
                // The slope of a slightly shrunk dome, so the edges are steep but not vertical.
                constexpr float e = 0.02f;
                const float aa = std::clamp(a, -0.92f, 0.92f);
                const float dx = (height(aa + e, b) - height(aa - e, b)) / (2.f * e) / (0.5f * size.x);
                const float dz = (height(a, std::clamp(b + e, -1.f, 1.f)) - height(a, std::clamp(b - e, -1.f, 1.f))) /
                                 (2.f * e) / (0.5f * size.y);
                v.normal = glm::normalize(glm::vec3(-dx, 1.f, -dz));
                v.uv = {0.5f + 0.5f * a, 0.5f + 0.5f * b};
                m->vertices.push_back(v);
            }
        for (int j = 0; j + 1 < kAlong; ++j)
            for (int i = 0; i + 1 < kAcross; ++i) {
                const std::uint32_t v0 = j * kAcross + i, v1 = v0 + 1, v2 = v0 + kAcross, v3 = v2 + 1;
                m->indices.insert(m->indices.end(), {v0, v2, v1, v1, v2, v3});
            }
        return m;
    }();
    return mesh;
}
