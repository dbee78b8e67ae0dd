#include <memory>
#include <string>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Runtime.h"
#include "engine/pool/ObjectPool.h"
#include "game/authoring/MainGameAuthoring.h"
#include "game/tools/GeneralPool.h"

namespace Kesto::MainGameAuthoring {

GeneralPool* BuildGeneralPool(Engine::SceneManager& s) {
    // Yarn pixels the gun punches, with and without a collider.
    const char* const entries[] = {GeneralPool::YarnPixel, GeneralPool::YarnPixelCollider};

    Engine::SceneObject* poolObject = s.CreateObject("GeneralPool");
    auto* pool = poolObject->AddComponent<Engine::ObjectPool>();
    pool->SetPoolName("GeneralPool");
    auto& loader = Engine::AssetLoader::Of(s.GetRuntime());
    for (const char* entry : entries) {
        const std::string file = std::string("Templates/") + entry + ".json";
        auto templ = std::make_shared<const Engine::ObjectTemplate>(
            Engine::ObjectTemplate::Parse(loader.Content().ReadJson(file), file));
        pool->AddEntry(entry, templ, loader.Registry(), &loader.Content());
    }
    auto* general = poolObject->AddComponent<GeneralPool>();
    general->pool = pool;
    return general;
}

}  // namespace Kesto::MainGameAuthoring
