/*
 * Handles a pooled yarn piece's material and its return to the pool, and builds the mesh shared by
 * the pieces. The material found at creation is remembered, and despawning puts it back.
 */
#include "game/tools/YarnPixel.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "game/tools/GeneralPool.h"
#include "game/tools/TuftRules.h"

Engine::MaterialPtr YarnPixel::Material() const { return meshRenderer ? meshRenderer->GetMaterial() : nullptr; }

void YarnPixel::Material(Engine::MaterialPtr material) {
    if (meshRenderer) meshRenderer->SetMaterial(std::move(material));
}

void YarnPixel::OnCreate() { madeWith_ = Material(); }

void YarnPixel::OnDespawned() {
    // Without a pool instance the pixel keeps its parent, but its rotation and material are still
    // reset.
    if (GeneralPool* pool = GeneralPool::Instance()) GetTransform().SetParent(&pool->GetTransform(), true);
    GetTransform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    if (madeWith_) Material(madeWith_);
}

Engine::MeshPtr YarnPixel::SharedMesh() {
    static Engine::MeshPtr mesh = [] {
        // A rounded pile of yarn on the cloth with a fuller top, so neighbours read as loops.
        auto m = std::make_shared<Engine::Mesh>("YarnTuft");
        const glm::vec2 size = Kesto::Tools::kYarnPieceSize;
        m->Append(*Engine::Primitives::RoundedBox({size.x, 0.1f, size.y}, 0.04f, 2),
                  glm::translate(glm::mat4(1.f), {0.f, 0.05f, 0.f}));
        // The upper box is narrower across (0.22 * 0.82 = 0.18) but longer along the yarn (0.12 *
        // 1.08 = 0.13) than the lower one.
        m->Append(*Engine::Primitives::RoundedBox({size.x * 0.82f, 0.06f, size.y * 1.08f}, 0.03f, 2),
                  glm::translate(glm::mat4(1.f), {0.f, 0.11f, 0.f}));
        return m;
    }();
    return mesh;
}
