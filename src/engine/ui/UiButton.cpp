#include "engine/ui/UiButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiGraphic.h"

namespace Engine {

void UiButton::OnCreate() {
    if (!target_) target_ = Object().GetComponent<UiGraphic>();
    RefreshTint();
}

void UiButton::OnDisable() {
    pressed_ = false;
    RefreshTint();
}

void UiButton::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    RefreshTint();
}

void UiButton::SetTransition(Transition t) {
    transition_ = t;
    RefreshTint();
}

void UiButton::SetColors(const Colors& c) {
    colors_ = c;
    RefreshTint();
}

void UiButton::SetTargetGraphic(UiGraphic* g) {
    if (target_ && target_ != g) target_->SetTint(glm::vec4(1.f));
    target_ = g;
    RefreshTint();
}

void UiButton::SetPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    RefreshTint();
}

void UiButton::Click() {
    if (IsUsable()) onClick_.Invoke();
}

void UiButton::RefreshTint() {
    if (!target_) return;
    if (transition_ == Transition::None) {
        target_->SetTint(glm::vec4(1.f));
        return;
    }
    target_->SetTint(!interactable_ ? colors_.disabled : pressed_ ? colors_.pressed : colors_.normal);
}

}  // namespace Engine
