// InUseModel: the in-use skin model shown, the others hidden.
#include "game/level/InUseModel.h"

#include "game/core/PlayerData.h"

namespace Kesto::Steps {

void ShowInUseModel(const std::vector<Engine::SceneObject*>& models, Item::Types itemType) {
    const PlayerData data = PlayerData::Load();
    const Inventory* inUse = data.InUse(itemType);
    int index = inUse ? inUse->Index : 0;
    // A record from another catalogue may name a skin this scene has no model for.
    if (index < 0 || index >= static_cast<int>(models.size())) index = 0;
    for (size_t i = 0; i < models.size(); ++i)
        if (models[i]) models[i]->SetActive(static_cast<int>(i) == index);
}

}  // namespace Kesto::Steps
