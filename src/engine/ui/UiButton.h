#pragma once
#include <memory>

#include <glm/vec4.hpp>

#include "engine/ui/UiElement.h"
#include "engine/core/Signal.h"

namespace Engine {

class UiGraphic;

// A tap target: clicks when a finger pressed on it (or on a graphic below it in the
// hierarchy that catches touches) is released over it again, while it is interactable,
// active and not cancelled by a scroll drag. The colour tint shows the pressed and disabled
// states on the target graphic (the image on the same object unless set).
class UiButton : public UiElement {
public:
    enum class Transition { None, ColorTint };
    struct Colors {
        glm::vec4 normal{1.f};
        glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.f};
        glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    UiButton() : UiElement(UiKind::Button) {}

    // Handlers run in the input phase, in the order they were added.
    Signal<>& OnClick() { return onClick_; }
    // When a finger goes down on it while it is usable (before the finger events of that
    // press fire): for a control that must act before the press reaches anything else.
    Signal<>& OnPress() { return onPress_; }

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on);
    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition t);
    const Colors& GetColors() const { return colors_; }
    void SetColors(const Colors& c);
    UiGraphic* TargetGraphic() const { return targetLife_.expired() ? nullptr : target_; }
    void SetTargetGraphic(UiGraphic* g);

    // Active, enabled and interactable (canvas groups above are judged by the UI input).
    bool IsUsable() const { return IsActiveAndEnabled() && interactable_; }
    // Fires the click handlers now when usable (keys, scripted taps).
    void Click();

    bool IsPressed() const { return pressed_; }
    void SetPressed(bool pressed);   // by the UI input

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void RefreshTint();

    Signal<> onClick_;
    Signal<> onPress_;
    bool interactable_ = true;
    bool pressed_ = false;
    Transition transition_ = Transition::ColorTint;
    Colors colors_;
    UiGraphic* target_ = nullptr;
    std::weak_ptr<void> targetLife_;
};

}  // namespace Engine
