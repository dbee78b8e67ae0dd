#pragma once
#include <optional>
#include <string>

#include "engine/bus/MessageBus.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/pool/PoolListener.h"
#include "engine/tween/Tween.h"
#include "game/core/Items.h"
#include "game/core/PlayerData.h"

namespace Engine {
class UiButton;
class UiImage;
}

namespace Kesto::UI {

// One slot of a grid, on the pooled slot template: an item's picture or a coming-soon
// placeholder. A tap sends "on_slot_<TYPE>" at once with the slot's index; every player
// record broadcast refreshes it, from its spawn on, also while its popup is closed.
class SlotBase : public Engine::Component, public Engine::PoolListener {
public:
    Engine::UiImage* thumbnail = nullptr;
    Engine::SceneObject* comingSoonOverlay = nullptr;
    Engine::UiButton* button = nullptr;   // its object is hidden on a placeholder
    ::Kesto::Item::Types type = ::Kesto::Item::Types::GOLD;   // authored on the template, never changed

    int Index() const { return index_; }
    // The entry shown; nullptr on a placeholder.
    const RewardItem* Item() const { return item_ ? &*item_ : nullptr; }
    void Thumbnail(Engine::TexturePtr texture);
    // Colour tint and taps when true; no transition and inert when false.
    void IsInteractable(bool value);

    // Shows the item, or the placeholder when item is nullptr (the item is copied).
    virtual void Initialize(int index, const RewardItem* item);

    void OnSpawned() override;
    void OnDespawned() override;

    // The inventory entry of the item shown (same index, type and condition type), or nullptr.
    const Inventory* OwnedEntry(const PlayerData& data) const;
    // A caption format with "{0}" filled with value; a malformed format shows as authored.
    static std::string FormatCondition(const std::string& format, int value);
    // Earned at level 0: every player has it from the start, so it has no level line or lock.
    static bool FromTheStart(const RewardItem& item);

protected:
    virtual void OnPlayerDataUpdated() = 0;
    // Shows or hides an in-use ribbon; showing it bounces it (punch 1, 0.1 s, vibrato 10,
    // elasticity 1). A bounce still running is ended first, so the ribbon keeps its size.
    static void ShowRibbon(Engine::SceneObject* ribbon, bool value, Engine::Tween& punch);

private:
    int index_ = 0;
    std::optional<RewardItem> item_;
    Engine::Connection updated_;
    Engine::Connection click_;
};

}  // namespace Kesto::UI
