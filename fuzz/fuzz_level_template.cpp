// A level template read, built and checked as the level manager does.
#include "FuzzInput.h"
#include "TemplateHolder.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/Game.h"
#include "game/tools/ContentComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine::Runtime runtime;
    // Made on the first input only, from the runtime above; later inputs put their templates under
    // this same inactive holder.
    static Engine::SceneObject* holder = Fuzz::TemplateHolder(runtime);
    auto& loader = Engine::AssetLoader::Of(runtime);
    const std::string file = "Levels/L01/Fuzz_Paths.json";
    Fuzz::Write(Fuzz::ShippedContentCopy() / file, data, size);
    // Every input is written to the same path, so a template cached from the last one could hide
    // the new bytes.
    loader.ClearCache();
    try {
        auto tpl = loader.TemplateNow(file);
        Engine::SceneObject* root = tpl->Instantiate(runtime.Scenes(), holder, loader.Registry(), &loader.Content());
        Kesto::CheckColorIndices(*root, 3, file);
        root->Destroy();
    } catch (const Engine::ContentError&) {
    }
    // Reached after a ContentError too, so the shared runtime advances one frame whether or not
    // the template was accepted.
    runtime.Tick(1.f / 60.f);
    return 0;
}
