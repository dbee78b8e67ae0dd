/*
 * Sets up a reusable colour button that starts untappable and must be enabled by its owner. The
 * tap listener disables it again before the callback, the feedback and the message, in that order.
 */
#include "game/ui/hud/YarnButton.h"

#include "engine/bus/MessageBus.h"
#include "game/core/Events.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto::UI {

void YarnButton::IsInteractable(bool on) {
    if (button) button->SetInteractable(on);
    if (finger) finger->SetActive(on);
}

void YarnButton::Color(glm::vec4 color) {
    if (bodyImage) bodyImage->SetColor(color);
}

void YarnButton::Initialize(int index, glm::vec4 color, std::function<void()> onTap) {
    IsInteractable(false);
    Color(color);
    index_ = index;
    if (symbol) symbol->SetColorIndex(index);
    if (!button) return;
    // Without this a reused button would also run the callback of its earlier setup.
    if (listener_ != 0) button->OnClick().RemoveListener(listener_);
    buttonLife_ = button->LifeToken();
    listener_ = button->OnClick().AddListener([this, index, onTap = std::move(onTap)] {
        IsInteractable(false);
        if (onTap) onTap();
        SoundAndHapticManager::OnButtonTapped();
        Engine::MessageBus::Of(GetRuntime()).SendNextUpdate(Events::YARN_COLOR_SELECTED, index);
    });
}

void YarnButton::OnDestroy() {
    // The raw pointer stays set after the button is gone, so the token decides whether it may be
    // used.
    if (button && !buttonLife_.expired()) button->OnClick().RemoveAllListeners();
    listener_ = 0;
}

}  // namespace Kesto::UI
