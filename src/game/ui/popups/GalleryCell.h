#pragma once
#include <string>

#include "engine/tween/Tween.h"
#include "game/ui/popups/SlotBase.h"

namespace Engine {
class TextLabel;
}

namespace Kesto::UI {

// A gallery cell. A rug picture shows a lock and its level caption until the player has
// reached its level; a tool skin shows them until it is owned (one earned at level 0 never
// does), and an owned skin can be tapped to equip it (the equipped one carries the in-use
// ribbon).
class GalleryCell : public SlotBase {
public:
    Engine::SceneObject* inUseRibbon = nullptr;   // may be absent
    Engine::TextLabel* conditionLabel = nullptr;
    Engine::SceneObject* lockIcon = nullptr;

    void Condition(const std::string& text);
    void Initialize(int index, const RewardItem* item) override;

protected:
    void OnPlayerDataUpdated() override;

private:
    void SetInUse(bool value);
    void ToggleConditionDisplay(bool value);

    Engine::Tween ribbonPunch_;
};

}  // namespace Kesto::UI
