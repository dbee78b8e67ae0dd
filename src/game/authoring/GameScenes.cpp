#include "game/authoring/GameScenes.h"

#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/authoring/MainGameScene.h"
#include "game/authoring/OrderScene.h"
#include "game/authoring/ResultScene.h"
#include "game/core/GameContent.h"
#include "game/core/GameDirector.h"
#include "game/level/LevelManager.h"
#include "game/scenes/IntroSceneManager.h"
#include "game/ui/Notice.h"

namespace Kesto {

void BuildIntroScene(Engine::SceneManager& scenes, const std::string& nextScene) {
    auto& rt = scenes.GetRuntime();
    auto& content = GameContent::Of(rt);
    if (!content.Loaded()) content.Load(Engine::AssetLoader::Of(rt).Content());

    auto build = scenes.Build();
    auto* introObject = scenes.CreateObject("IntroSceneManager");
    auto* intro = introObject->AddComponent<IntroSceneManager>();
    intro->nextScene = nextScene;
    // Only the usual way in goes back to a level left half done.
    if (nextScene == kOrderScene) {
        intro->levelScene = kMainGameScene;
        intro->levelSteps = MainGameStepCount();
    }
    auto* directorObject = scenes.CreateObject("GameDirector");
    auto* director = directorObject->AddComponent<GameDirector>();
    director->leaveIntro = [intro] { intro->Leave(); };
    director->showNotice = [](Engine::Runtime& runtime, const std::string& text) { UI::Notice::Show(runtime, text); };
}

void RegisterScenes(Engine::SceneManager& scenes, const std::string& introNextScene) {
    // A scene that cannot be built (its content is damaged) sends the player back to the hub
    // with a word; when the hub itself cannot be built there is nowhere to go.
    scenes.SetLoadFailedHandler([&scenes](const std::string& name, const std::string&) {
        if (name == "OrderScene" || name == kIntroScene) {
            scenes.GetRuntime().RequestQuit();
            return;
        }
        UI::Notice::Show(scenes.GetRuntime(), name == kMainGameScene ? LevelManager::kUnreadableLevelText
                                                                     : "Something could not be loaded. Back to the shop!");
        scenes.Load("OrderScene");
    });
    scenes.Register(kIntroScene, [introNextScene](Engine::SceneManager& s) { BuildIntroScene(s, introNextScene); });
    scenes.Register(kMainGameScene, BuildMainGameScene);
    if (!scenes.IsRegistered(kOrderScene)) scenes.Register(kOrderScene, BuildOrderScene);
    scenes.Register(kResultScene, BuildResultScene);
}

}  // namespace Kesto
