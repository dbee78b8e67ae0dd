#include "game/tools/YarnPixel.h"

#include "engine/core/SceneObject.h"
#include "game/tools/GeneralPool.h"
#include "game/tools/TuftRules.h"

Engine::MaterialPtr YarnPixel::Material() const { return meshRenderer ? meshRenderer->GetMaterial() : nullptr; }

void YarnPixel::Material(Engine::MaterialPtr material) {
    if (meshRenderer) meshRenderer->SetMaterial(std::move(material));
}

void YarnPixel::OnDespawned() {
    if (GeneralPool* pool = GeneralPool::Instance()) GetTransform().SetParent(&pool->GetTransform(), true);
    GetTransform().SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

Engine::MeshPtr YarnPixel::SharedMesh() {
    static Engine::MeshPtr mesh = [] {
        auto m = Engine::Primitives::RoundedBox({Kesto::Tools::kYarnPieceSize.x, 0.08f, Kesto::Tools::kYarnPieceSize.y}, 0.03f, 2);
        return m;
    }();
    return mesh;
}
