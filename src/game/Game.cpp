/*
 * Brings the game from an empty runtime to its intro scene. Component types and the content source
 * are set up first, then the catalogues and pool templates are read, and only after that are the
 * scenes registered and the intro loaded, so a content error in those reads leaves no scene
 * registered. Boot wraps these steps and turns a ContentError into a false result.
 */
#include "game/Game.h"

#include "engine/assets/AssetLoader.h"
#include "engine/audio/SoundManager.h"
#include "engine/camera/CameraComponents.h"
#include "engine/fx/FxComponents.h"
#include "engine/paint/PaintComponents.h"
#include "engine/render/RenderContent.h"
#include "engine/input/DragComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/tween/TweenComponents.h"
#include "engine/ui/UiComponents.h"
#include "game/tools/ContentComponents.h"
#include "engine/core/Log.h"
#include "game/authoring/GameScenes.h"
#include "game/core/GameContent.h"

namespace Kesto {

// ContentCheck registers through here as well, so a component type added here is known to the game
// and the check alike.
void Game::RegisterComponents(Engine::ComponentRegistry& registry) {
    Engine::RegisterTweenComponents(registry);
    Engine::RegisterUiComponents(registry);
    Engine::RegisterCameraComponents(registry);
    Engine::RegisterDragComponents(registry);
    Engine::RegisterPhysicsComponents(registry);
    Engine::RegisterPaintComponents(registry);
    Engine::RegisterFxComponents(registry);
    Engine::RegisterRenderComponents(registry);
    RegisterContentComponents(registry);
}

void Game::BootOrThrow(Engine::Runtime& runtime, const GameOptions& options) {
    auto& loader = Engine::AssetLoader::Of(runtime);
    RegisterComponents(loader.Registry());
    if (!options.contentRoot.empty()) loader.SetContent(std::make_shared<Engine::ContentReader>(options.contentRoot));
    loader.Content().ExpectLater(options.laterContent);
    GameContent::Of(runtime).Load(loader.Content());
    // Templates name component types, so this needs the registry filled above.
    for (const auto& name : GameContent::PoolTemplates()) loader.TemplateNow(GameContent::PoolTemplateAddress(name));
    if (options.audible) Engine::SoundManager::Of(runtime).SetBackend(std::make_unique<Engine::OpenAlSoundBackend>());
    RegisterScenes(runtime.Scenes(), options.firstScene.empty() ? std::string("OrderScene") : options.firstScene);
    runtime.Scenes().LoadNow(kIntroScene);
}

bool Game::Boot(Engine::Runtime& runtime, const GameOptions& options, std::string* problem) {
    try {
        BootOrThrow(runtime, options);
        // Only ContentError is caught; other exceptions pass through to the caller. On success
        // problem keeps its old value.
        return true;
    } catch (const Engine::ContentError& e) {
        Engine::Log::Error(std::string("catalogue: ") + e.what());
        if (problem) *problem = e.what();
        return false;
    }
}

}  // namespace Kesto
