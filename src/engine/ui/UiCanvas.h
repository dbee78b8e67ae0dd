#pragma once
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/ui/UiElement.h"

namespace Engine {

// The root of a UI tree. A screen overlay covers the window: it is laid out on the
// reference resolution (1080x1920) scaled by min(width/1080, height/1920), so the whole
// reference always fits; on a screen of another shape the canvas grows beyond the reference
// along the longer side (anchored elements follow the screen's edges). A world-space overlay
// sits in the 3D scene by its object's transform: its layout rectangle (size delta) sets its
// size in canvas units and one canvas unit is one unit of its object's local space.
// Needs a LayoutRect on its object (added when missing). A canvas under another canvas is
// part of the outer one.
class UiCanvas : public UiElement {
public:
    enum class Mode { ScreenOverlay, World };

    UiCanvas() : UiElement(UiKind::Canvas) {}

    Mode GetMode() const { return mode_; }
    void SetMode(Mode mode) { mode_ = mode; }
    // Screen overlays are drawn over one another in ascending order (ties: the one enabled first below).
    int Order() const { return order_; }
    void SetOrder(int order) { order_ = order; }
    glm::vec2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(glm::vec2 r) { reference_ = r; }

    bool IsScreenOverlay() const { return mode_ == Mode::ScreenOverlay; }
    // Screen pixels per canvas unit (1 for world-space overlays).
    float ScaleFactor() const;
    // The canvas rectangle's size in canvas units.
    glm::vec2 Size() const;
    // True when no other canvas lies above it.
    bool IsRoot() const;
    // Canvas space (pivot at the origin) to layer space: pixels on screen, canvas units in the world.
    glm::mat3 RootMatrix() const;
    // Layer space to world (world-space overlays); identity on screen.
    glm::mat4 LayerWorld() const;
    long Sequence() const { return sequence_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Mode mode_ = Mode::ScreenOverlay;
    int order_ = 0;
    glm::vec2 reference_{1080.f, 1920.f};
    long sequence_ = 0;
};

}  // namespace Engine
