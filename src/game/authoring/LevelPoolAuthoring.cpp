#include <memory>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/core/GameContent.h"
#include "game/core/GeneralPool.h"

namespace Kesto::MainGameAuthoring {

GeneralPool* BuildGeneralPool(Engine::SceneManager& s) {
    // Yarn pixels the gun punches, with and without a collider. The tuft step adds the yarn
    // selector's "YarnButton", whose template is UI built in code.
    const char* const entries[] = {GeneralPool::YarnPixel, GeneralPool::YarnPixelCollider};

    Engine::SceneObject* poolObject = s.CreateObject("GeneralPool");
    auto* pool = poolObject->AddComponent<Engine::ObjectPool>();
    pool->SetPoolName("GeneralPool");
    auto& loader = Engine::AssetLoader::Of(s.GetRuntime());
    for (const char* entry : entries) {
        // Read at boot already (GameContent::PoolTemplates): no file is read at the tap.
        pool->AddEntry(entry, loader.TemplateNow(GameContent::PoolTemplateAddress(entry)), loader.Registry(),
                       &loader.Content());
    }
    auto* general = poolObject->AddComponent<GeneralPool>();
    general->pool = pool;
    return general;
}

}  // namespace Kesto::MainGameAuthoring
