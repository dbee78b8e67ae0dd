/*
 * Sorts the taps on one button by pickable_: a tap on the yarn to pick clears the flag, runs onTap
 * and queues the colour message, while any other tap shakes the button and runs onWrong.
 * Initialize prepares a pooled button for its colour and leaves it unpickable until
 * IsInteractable(true).
 */
#include "game/ui/hud/YarnButton.h"

#include "engine/bus/MessageBus.h"
#include "game/core/Events.h"
#include "game/services/SoundAndHapticManager.h"

namespace Kesto::UI {

void YarnButton::IsInteractable(bool on) {
    pickable_ = on;
    if (finger) finger->SetActive(on);
}

void YarnButton::Shake() {
    if (shake_.IsActive()) return;
    Engine::Transform& t = GetTransform();
    // Four moves share the time: 0.3 / 4 = 0.075 s each.
    const float step = kShakeSeconds / 4.f;
    shake_ = Engine::TweenSequence(GetRuntime())
                 .Append(Engine::TweenLocalMoveAxis(t, Engine::Axis::X, 24.f, step).SetEase(Engine::Ease::OutSine))
                 .Append(Engine::TweenLocalMoveAxis(t, Engine::Axis::X, -24.f, step).SetEase(Engine::Ease::InOutSine))
                 .Append(Engine::TweenLocalMoveAxis(t, Engine::Axis::X, 12.f, step).SetEase(Engine::Ease::InOutSine))
                 .Append(Engine::TweenLocalMoveAxis(t, Engine::Axis::X, 0.f, step).SetEase(Engine::Ease::InSine))
                 .SetOwner(*this);
}

void YarnButton::Beckon() {
    if (beckon_.IsActive()) return;
    beckon_ = Engine::TweenPunchScale(GetTransform(), glm::vec3(0.18f), 0.4f, 6, 0.6f).SetOwner(*this);
}

void YarnButton::Color(glm::vec4 color) {
    if (bodyImage) bodyImage->SetColor(color);
}

void YarnButton::Initialize(int index, glm::vec4 color, std::function<void()> onTap, std::function<void()> onWrong) {
    IsInteractable(false);
    // The engine's button stays interactable even when the yarn is not the one to pick, or wrong
    // taps would not reach the handler below.
    if (button) button->SetInteractable(true);
    Color(color);
    index_ = index;
    if (symbol) symbol->SetColorIndex(index);
    if (!button) return;
    click_ = button->OnClick().Listen([this, index, onTap = std::move(onTap), onWrong = std::move(onWrong)] {
        if (!pickable_) {
            Shake();
            if (onWrong) onWrong();
            return;
        }
        // Cleared before onTap runs, so a second tap counts as a wrong one and can't pick twice.
        IsInteractable(false);
        if (onTap) onTap();
        SoundAndHapticManager::OnButtonTapped();
        Engine::MessageBus::Of(GetRuntime()).SendNextUpdate(Events::YARN_COLOR_SELECTED, index);
    }, LifeToken());
}

}  // namespace Kesto::UI
