/*
 * Turns a UI object into a finger tap at the midpoint of two opposite corners of its rectangle.
 * Press and release each get a frame of their own, so the scene sees them one after the other.
 */
#include "support/UiTap.h"

#include <stdexcept>

#include "engine/ui/LayoutRect.h"

namespace Testing {

glm::vec2 ScreenCenter(const Engine::SceneObject& object) {
    auto* rect = object.GetComponent<Engine::LayoutRect>();
    if (!rect) throw std::logic_error("ScreenCenter: " + object.Name() + " has no layout rectangle");
    auto corners = rect->WorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

void TapAt(SceneHarness& h, glm::vec2 screen) {
    h.Press(screen);
    h.Step();
    h.Release();
    h.Step();
}

void Tap(SceneHarness& h, const Engine::SceneObject& object) { TapAt(h, ScreenCenter(object)); }

}  // namespace Testing
