#pragma once
#include "engine/camera/CameraView.h"
#include "engine/core/Component.h"

namespace Engine {

class Runtime;

// The real camera: what the renderer draws with. Its pose is its object's world
// transform; a ViewBlender on the same object drives it from the virtual cameras.
class Camera : public Component {
public:
    float fieldOfView = 60.f;   // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000.f;

    // The pose and lens now, with the aspect of the runtime's screen.
    CameraView View() const;
    // The ray through a point of the runtime's screen (pixels, origin bottom-left).
    Ray ScreenPointToRay(glm::vec2 screen) const;
    // x, y: pixels of the runtime's screen; z: depth along the view (negative behind).
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;

    // The main camera of the runtime (the first live one), or nullptr.
    static Camera* Main(Runtime& runtime);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// The aspect (width / height) of the runtime's screen.
float ScreenAspect(Runtime& runtime);

}  // namespace Engine
