#pragma once
#include <string>

#include "engine/core/Runtime.h"

namespace Kesto {

// What the player sees now, in a few words: "Intro", "Hub", "Level 3 · Tuft" (the level's
// number as the HUD shows it and the step on screen; "Level 3" between steps; "Level 3 · Tuft ·
// Paused" while the pause is open), "Result".
// The browser page shows it, so a test can wait for a moment without reaching into the game.
class SceneCaption {
public:
    static std::string Of(Engine::Runtime& runtime);
};

}  // namespace Kesto
