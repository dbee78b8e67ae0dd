#pragma once
#include "engine/core/Component.h"
#include "engine/core/Material.h"
#include "engine/pool/PoolListener.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

// One short piece of yarn on the rug, drawn by its mesh renderer with one of the few
// shared per-colour materials. Pooled: spawned by the gun and the perfect rug, returned
// to the scene's GeneralPool.
class YarnPixel : public Engine::Component, public Engine::PoolListener {
public:
    Engine::MeshRenderer* meshRenderer = nullptr;

    Engine::MeshRenderer* MeshRenderer() const { return meshRenderer; }
    // The renderer's own material (shared; never changed through this).
    Engine::MaterialPtr Material() const;
    void Material(Engine::MaterialPtr material);

    // Handed out: a new variation of the yarn's look (see MeshRenderer::variation).
    void OnSpawned() override;
    // Given back to the pool: under the GeneralPool's object at the same world position,
    // upright, with the material it was made with again (so no level's colour stays alive).
    void OnDespawned() override;

    // The yarn piece every pixel draws: a short strand on the cloth, rising to kYarnHeight
    // (local +y), Kesto::Tools::kYarnPieceSize across and along, uv u across and v along;
    // one mesh for all pixels so they draw instanced.
    static Engine::MeshPtr SharedMesh();
    // Below the glue layer (0.12 above the cloth) even at its tallest variation (+10 %).
    static constexpr float kYarnHeight = 0.1f;

protected:
    void OnCreate() override;

private:
    Engine::MaterialPtr madeWith_;
};
