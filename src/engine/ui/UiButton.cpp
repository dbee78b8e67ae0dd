/*
 * Keeps a target graphic's tint in step with the button's state: a change of state, colours,
 * transition or target ends in RefreshTint, which touches the graphic only while its life token
 * holds. Click passes a tap on to the handlers when the button is usable and drops it otherwise.
 */
#include "engine/ui/UiButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiGraphic.h"

namespace Engine {

void UiButton::OnCreate() {
    if (!TargetGraphic()) SetTargetGraphic(Object().GetComponent<UiGraphic>());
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
    // The old graphic goes back to white, or it would keep the pressed or disabled colour it last
    // had.
    if (UiGraphic* old = TargetGraphic(); old && old != g) old->SetTint(glm::vec4(1.f));
    target_ = g;
    targetLife_ = g ? g->LifeToken() : std::weak_ptr<void>();
    RefreshTint();
}

void UiButton::SetPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    RefreshTint();
}

void UiButton::Click() {
    if (IsUsable()) onClick_.Fire();
}

void UiButton::RefreshTint() {
    if (!TargetGraphic()) return;
    if (transition_ == Transition::None) {
        target_->SetTint(glm::vec4(1.f));
        return;
    }
    target_->SetTint(!interactable_ ? colors_.disabled : pressed_ ? colors_.pressed : colors_.normal);
}

}  // namespace Engine
