/*
 * Carries a pooled slot through its life: OnSpawned connects it to the player record broadcast and
 * its button, Initialize gives it an index and an item, and OnDespawned disconnects it. Derived
 * slots decide what a record update looks like, using the ownership, caption and ribbon helpers
 * here.
 */
#include "game/ui/popups/SlotBase.h"

#include <fmt/format.h>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "game/core/Events.h"
#include "game/core/GeneralPool.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto::UI {

void SlotBase::Thumbnail(Engine::TexturePtr texture) {
    if (thumbnail) thumbnail->SetTexture(std::move(texture));
}

void SlotBase::IsInteractable(bool value) {
    if (!button) return;
    button->SetTransition(value ? Engine::UiButton::Transition::ColorTint : Engine::UiButton::Transition::None);
    button->SetInteractable(value);
}

void SlotBase::Initialize(int index, const RewardItem* item) {
    if (item)
        item_ = *item;
    else
        item_.reset();
    index_ = index;
    // A placeholder keeps the previous picture set; hiding the button and showing the overlay mark
    // it as empty.
    if (item_) Thumbnail(item_->Thumbnail());
    if (button) button->Object().SetActive(item_.has_value());
    if (comingSoonOverlay) comingSoonOverlay->SetActive(!item_.has_value());
}

void SlotBase::OnSpawned() {
    updated_ = Engine::MessageBus::Of(GetRuntime()).Listen(Events::ON_PLAYERDATA_UPDATED, [this](Engine::Message& m) {
        m.handled = true;
        OnPlayerDataUpdated();
    }, LifeToken());
    if (button) {
        click_ = button->OnClick().Listen([this] {
            SoundAndHapticManager::OnButtonTapped();
            // Reads index_ at the tap, so a slot given another index needs no new wiring.
            Engine::MessageBus::Of(GetRuntime()).Send(Events::OnSlot(type), index_);
        }, LifeToken());
    }
}

void SlotBase::OnDespawned() {
    updated_.Reset();
    click_.Reset();
    // Moves the slot back under the pool, so it does not stay a child of the grid it served.
    if (GeneralPool* pool = GeneralPool::Instance()) Object().SetParent(&pool->Object(), false);
}

const Inventory* SlotBase::OwnedEntry(const PlayerData& data) const {
    if (!item_) return nullptr;
    const std::string typeName = fmt::format("{0}", item_->Type());
    const std::string conditionName = fmt::format("{0}", item_->ConditionType());
    // Indices start again at 0 for each type, so the index alone could match another type's entry.
    for (const Inventory& entry : data.Inventories)
        if (entry.Index == index_ && entry.Type == typeName && entry.Condition == conditionName) return &entry;
    return nullptr;
}

std::string SlotBase::FormatCondition(const std::string& format, int value) {
    try {
        // "Level {0}" with 5 gives "Level 5"; an unclosed "Level {0" throws and is returned
        // unchanged.
        return fmt::format(fmt::runtime(format), value);
    } catch (const fmt::format_error&) {
        return format;
    }
}

bool SlotBase::FromTheStart(const RewardItem& item) {
    return item.ConditionType() == RewardItem::ConditionTypes::LEVEL && item.Condition() <= 0;
}

void SlotBase::ShowRibbon(Engine::SceneObject* ribbon, bool value, Engine::Tween& punch) {
    if (!ribbon) return;
    ribbon->SetActive(value);
    if (!value) return;
    // A bounce cut short can leave the ribbon at an in-between scale, which the next one would
    // start from.
    if (punch.IsActive()) {
        punch.Kill();
        ribbon->transform.SetLocalScale({1.f, 1.f, 1.f});
    }
    punch = Engine::TweenPunchScale(ribbon->transform, {1.f, 1.f, 1.f}, 0.1f, 10, 1.f);
}

}  // namespace Kesto::UI
