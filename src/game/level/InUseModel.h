// InUseModel: which of a tool's skin models shows, by the player's in-use item.
#pragma once
#include <vector>

#include "engine/core/SceneObject.h"
#include "game/core/Items.h"

namespace Kesto::Steps {

// Shows the model at the in-use item's index and hides the others; with no in-use entry of
// the type, or an index outside the models, model 0 shows.
void ShowInUseModel(const std::vector<Engine::SceneObject*>& models, Item::Types itemType);

}  // namespace Kesto::Steps
