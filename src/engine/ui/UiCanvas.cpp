/*
 * Works out a canvas's scale, size and matrices from its mode, and enters it in the UI system
 * while it is enabled. Screen overlays derive everything from the current window size on each
 * call, so a resize needs no update here. World overlays take their size from the LayoutRect and
 * their place from the object's transform.
 */
#include "engine/ui/UiCanvas.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

float UiCanvas::ScaleFactor() const {
    if (mode_ == Mode::World) return 1.f;
    const Screen& s = GetRuntime().GetScreen();
    // Falling back to 1 also keeps Size from dividing by zero.
    if (s.width <= 0 || s.height <= 0 || reference_.x <= 0.f || reference_.y <= 0.f) return 1.f;
    return std::min(static_cast<float>(s.width) / reference_.x, static_cast<float>(s.height) / reference_.y);
}

glm::vec2 UiCanvas::Size() const {
    if (mode_ == Mode::World) {
        auto* rect = Object().GetComponent<LayoutRect>();
        return rect ? rect->SizeDelta() : glm::vec2(0.f);
    }
    const Screen& s = GetRuntime().GetScreen();
    // A 540x1200 window with a 1080x1920 reference scales by min(0.5, 0.625) = 0.5, giving a
    // canvas of 1080x2400 units.
    return glm::vec2(static_cast<float>(s.width), static_cast<float>(s.height)) / ScaleFactor();
}

bool UiCanvas::IsRoot() const {
    for (const SceneObject* p = Object().Parent(); p; p = p->Parent())
        if (p->GetComponent<UiCanvas>()) return false;
    return true;
}

glm::mat3 UiCanvas::RootMatrix() const {
    return mode_ == Mode::World ? glm::mat3(1.f) : UiScale(glm::vec2(ScaleFactor()));
}

glm::mat4 UiCanvas::LayerWorld() const { return mode_ == Mode::World ? Object().transform.LocalToWorld() : glm::mat4(1.f); }

void UiCanvas::OnCreate() {
    if (!Object().GetComponent<LayoutRect>()) Object().AddComponent<LayoutRect>();
}

void UiCanvas::OnEnable() {
    UiSystem& ui = GetRuntime().Service<UiSystem>();
    sequence_ = ui.NextSequence();
    ui.Register(this);
}

void UiCanvas::OnDisable() {
    if (auto* ui = GetRuntime().FindService<UiSystem>()) ui->Unregister(this);
}

}  // namespace Engine
