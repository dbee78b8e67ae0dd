/*
 * Turns the screen's safe area into the offsets of this object's own rect. The start step finds
 * the parent rect first, because its width gives the scale from pixels to layout units.
 */
#include "game/ui/hud/PinToSafeArea.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace Kesto::UI {

glm::vec4 PinToSafeArea::CurrentSafeArea() const {
    const Engine::Screen& s = GetRuntime().GetScreen();
    return {s.safeMin.x, s.safeMin.y, s.safeMax.x - s.safeMin.x, s.safeMax.y - s.safeMin.y};
}

void PinToSafeArea::OnStart() {
    parentRectTransform = Object().GetComponentInParent<Engine::LayoutRect>();
    if (lastSafeArea != CurrentSafeArea()) ApplySafeArea();
}

void PinToSafeArea::ApplySafeArea() {
    auto* own = Object().GetComponent<Engine::LayoutRect>();
    const Engine::Screen& screen = GetRuntime().GetScreen();
    glm::vec4 safe = CurrentSafeArea();
    if (!own || !parentRectTransform || screen.width <= 0) return;
    const float W = static_cast<float>(screen.width);
    const float H = static_cast<float>(screen.height);
    const float xMin = safe.x, yMin = safe.y, xMax = safe.x + safe.z, yMax = safe.y + safe.w;
    // The one scale serves both axes. A 1000 pixel screen in a parent 500 wide gives 0.5, so a 60
    // pixel band below becomes an offset of 30.
    const float k = parentRectTransform->Width() / W;
    // Screen pixels are y-up: the home bar is the band below yMin, the notch the band above yMax.
    own->SetOffsetMin({k * xMin, k * yMin});
    // Negative, as the upper corner moves inwards.
    own->SetOffsetMax({-k * (W - xMax), -k * (H - yMax)});
    lastSafeArea = safe;
}

}  // namespace Kesto::UI
