#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {

struct Screen;
class Transform;

// A ray in world space; direction is unit length.
struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};
    glm::vec3 At(float distance) const { return origin + direction * distance; }
};

// What a camera sees: a pose and a perspective lens.
//
// Space conventions: world and view space are left-handed (+X right, +Y up, +Z
// forward, the camera looks along its +Z). ProjectionMatrix() maps view space to
// OpenGL clip space: x right, y up, z from -1 at the near plane to +1 at the far
// plane, w = view depth, so the GL renderer uses it with the default depth range
// and glDepthFunc(GL_LESS). Screen points are pixels with the origin bottom-left,
// as a GL viewport covering the whole screen lays them out.
struct CameraView {
    glm::vec3 position{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    float fieldOfView = 60.f;   // vertical, degrees
    float nearClip = 0.1f;      // world units
    float farClip = 1000.f;
    float aspect = 9.f / 16.f;  // width / height

    // A lens's vertical field of view holds on screens of 9:16 and wider. A taller phone
    // (9:19.5, say) would see less of each side, so there the lens opens up until it sees
    // the width a 9:16 screen sees: a scene framed for 9:16 never loses its sides.
    static constexpr float kFullWidthAspect = 9.f / 16.f;
    static float FieldOfViewAt(float fieldOfView, float aspect);

    // The view from a transform's world pose through a lens as given (Camera::View widens
    // it for the screen, as above).
    static CameraView From(const Transform& pose, float fieldOfView, float nearClip, float farClip, float aspect);

    glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return rotation * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return rotation * glm::vec3(1, 0, 0); }

    glm::mat4 ViewMatrix() const;        // world -> view
    glm::mat4 ProjectionMatrix() const;  // view -> clip
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // The ray from the camera through a screen point (pixels, origin bottom-left).
    Ray ScreenPointToRay(glm::vec2 screen, glm::vec2 screenSize) const;
    // x, y: screen pixels; z: depth along the view direction in world units (negative behind the camera).
    glm::vec3 WorldToScreenPoint(glm::vec3 world, glm::vec2 screenSize) const;

    // Each member interpolated (position and lens linearly, rotation spherically).
    static CameraView Blend(const CameraView& a, const CameraView& b, float t);
};

}  // namespace Engine
