#pragma once
#include "engine/core/SceneManager.h"

namespace Kesto {

// Stand-ins until the hub and the result scene are built, so the level can be played
// round: the hub shows the next rug and a start button; the result shows the finished rug,
// records the level as done (as the result scene will) and leads back to the hub.
void BuildPlaceholderOrderScene(Engine::SceneManager& scenes);

}  // namespace Kesto
