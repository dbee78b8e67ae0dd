#pragma once
#include <string>

#include "engine/core/SceneManager.h"

namespace Kesto {

// The name of the first scene: the director and the intro manager.
inline constexpr const char* kIntroScene = "Intro";

// Registers every scene of the game. introNextScene is the scene the intro leaves for
// ("OrderScene" normally; the --scene flag names another). Each scene's builder is added
// here, so the boot has one place to look.
void RegisterScenes(Engine::SceneManager& scenes, const std::string& introNextScene = "OrderScene");

// The intro: the persistent game director holding the catalogues read at boot (they are
// read now if nobody has yet) and the intro manager it hands over to.
void BuildIntroScene(Engine::SceneManager& scenes, const std::string& nextScene);

}  // namespace Kesto
