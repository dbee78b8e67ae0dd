/*
 * Builds a short caption from the current scene and, in the main game, from the level's progress.
 * There the caption grows from the level number to the step's word to the pause mark, and the
 * first check that fails ends it with what it has so far.
 */
#include "game/SceneCaption.h"

#include "engine/core/SceneObject.h"
#include "game/authoring/GameScenes.h"
#include "game/authoring/MainGameScene.h"
#include "game/authoring/OrderScene.h"
#include "game/authoring/ResultScene.h"
#include "game/core/PlayerData.h"
#include "game/level/LevelManager.h"
#include "game/level/StepBase.h"
#include "game/ui/hud/LevelPause.h"

namespace Kesto {

std::string SceneCaption::Of(Engine::Runtime& runtime) {
    const std::string& scene = runtime.Scenes().CurrentName();
    if (scene == kIntroScene) return "Intro";
    if (scene == kOrderScene) return "Hub";
    if (scene == kResultScene) return "Result";
    if (scene != kMainGameScene) return scene;
    // The stored level counts from 0: a Level of 2 gives "Level 3".
    std::string caption = "Level " + std::to_string(PlayerData::Load().Level + 1);
    const LevelManager* level = LevelManager::Instance();
    if (!level) return caption;
    const auto& steps = level->StepsList();
    const int i = level->StepIndex();
    // A negative index would turn into a huge size_t in the lookup, so the range is tested first.
    if (i < 0 || i >= static_cast<int>(steps.size()) || !steps[static_cast<size_t>(i)]) return caption;
    const Steps::StepBase* step = steps[static_cast<size_t>(i)];
    const std::string word = step->Word();
    if (word.empty() || !step->Object().ActiveInHierarchy()) return caption;
    caption += " \u00b7 " + word;
    if (const UI::LevelPause* pause = UI::LevelPause::Instance(); pause && pause->IsOpen()) caption += " \u00b7 Paused";
    return caption;
}

}  // namespace Kesto
