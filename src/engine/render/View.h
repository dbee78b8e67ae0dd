#pragma once
#include <functional>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

// What the renderer needs of a camera for one frame.
struct RenderView {
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};
    glm::vec3 position{0.f};
};

// Supplies the frame's view for a viewport aspect ratio (width / height).
using ViewSource = std::function<RenderView(float aspect)>;

// A camera placement: looks along its rotation's +Z (left-handed, +Y up).
struct CameraPose {
    glm::vec3 position{0.f, 0.f, -10.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float fieldOfView = 60.f;   // vertical, degrees
    float nearPlane = 0.1f;
    float farPlane = 500.f;

    RenderView ToView(float aspect) const;
    // Position and field of view linearly, rotation spherically; t in [0, 1].
    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t);
};

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};   // unit length
};

// The ray through a screen point (pixels, origin bottom-left) of a screen of the given size.
Ray ScreenPointToRay(const RenderView& view, glm::vec2 screenPoint, glm::vec2 screenSize);
// Screen pixels (origin bottom-left) of a world point; z is the clip-space depth in [-1, 1].
glm::vec3 WorldToScreenPoint(const RenderView& view, glm::vec3 world, glm::vec2 screenSize);

}  // namespace Engine
