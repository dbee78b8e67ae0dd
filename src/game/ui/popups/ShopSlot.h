#pragma once
#include "engine/tween/Tween.h"
#include "game/ui/popups/SlotBase.h"

namespace Engine {
class TextLabel;
}

namespace Kesto::UI {

// A shop slot: the price with a coin for an item sold for gold, a lock with how it is
// earned otherwise, and once owned an in-use ribbon on the equipped one. An item the
// balance does not cover shows its price in red and cannot be tapped.
class ShopSlot : public SlotBase {
public:
    Engine::SceneObject* inUseRibbon = nullptr;   // may be absent
    Engine::TextLabel* priceLabel = nullptr;
    Engine::SceneObject* lockIcon = nullptr;
    Engine::SceneObject* coinIcon = nullptr;

    void Initialize(int index, const RewardItem* item) override;

protected:
    void OnPlayerDataUpdated() override;

private:
    void SetInUse(bool value);
    void ToggleConditionDisplay(bool value, bool isGold);

    Engine::Tween ribbonPunch_;
};

}  // namespace Kesto::UI
