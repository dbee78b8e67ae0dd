/*
 * Builds a camera's view from its object's transform, its lens fields and the current screen size,
 * and does the screen and world conversions through that view. Nothing is cached, so a moved
 * object or resized screen counts at the next call. Enabling and disabling keep the runtime's
 * camera list current, which Main reads.
 */
#include "engine/camera/Camera.h"

#include "engine/camera/Cameras.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace Engine {

float ScreenAspect(Runtime& runtime) {
    const Screen& s = runtime.GetScreen();
    // A zero height yields 1 instead of a division by zero; the casts keep 1080 / 1920 at 0.5625
    // rather than integer 0.
    return s.height > 0 ? static_cast<float>(s.width) / static_cast<float>(s.height) : 1.f;
}

CameraView Camera::View() const {
    // Lenses are authored (and blended) for 9:16; the screen's shape widens them here, once.
    const float aspect = ScreenAspect(GetRuntime());
    return CameraView::From(GetTransform(), CameraView::FieldOfViewAt(fieldOfView, aspect), nearClip, farClip, aspect);
}

namespace {
glm::vec2 ScreenSize(Runtime& runtime) {
    const Screen& s = runtime.GetScreen();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}
}  // namespace

Ray Camera::ScreenPointToRay(glm::vec2 screen) const { return View().ScreenPointToRay(screen, ScreenSize(GetRuntime())); }

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return View().WorldToScreenPoint(world, ScreenSize(GetRuntime()));
}

Camera* Camera::Main(Runtime& runtime) { return Cameras::Of(runtime).Main(); }

void Camera::OnEnable() { Cameras::Of(GetRuntime()).Add(this); }
void Camera::OnDisable() { Cameras::Of(GetRuntime()).Remove(this); }

}  // namespace Engine
