#pragma once
#include "engine/core/SceneManager.h"

namespace Kesto {

inline constexpr const char* kOrderScene = "OrderScene";

// The hub: the customer behind the shop's table with its decoration, the next rug's picture,
// the level and the gold balance, the start button and the four popup buttons (each named as
// its popup) with the two badges, and the popup stack.
void BuildOrderScene(Engine::SceneManager& scenes);

}  // namespace Kesto
