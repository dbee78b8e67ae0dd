/*
 * Turns camera placements into the matrices a frame is drawn with, blends two placements, and
 * converts between screen pixels and world space. Both conversions go through projection times
 * view, so they undo each other only with the same RenderView and screen size.
 */
#include "engine/render/View.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

RenderView CameraPose::ToView(float aspect) const {
    RenderView v;
    const glm::mat4 world = glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(rotation);
    // The view matrix takes world space into camera space, so it is the inverse of the camera's
    // own placement.
    v.view = glm::inverse(world);
    v.projection = glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0.f ? aspect : 1.f, nearPlane, farPlane);
    v.position = position;
    return v;
}

CameraPose CameraPose::Lerp(const CameraPose& a, const CameraPose& b, float t) {
    CameraPose c = a;
    c.position = glm::mix(a.position, b.position, t);
    c.rotation = glm::slerp(a.rotation, b.rotation, t);
    c.fieldOfView = glm::mix(a.fieldOfView, b.fieldOfView, t);
    c.nearPlane = glm::mix(a.nearPlane, b.nearPlane, t);
    c.farPlane = glm::mix(a.farPlane, b.farPlane, t);
    return c;
}

Ray ScreenPointToRay(const RenderView& view, glm::vec2 screenPoint, glm::vec2 screenSize) {
    // Pixels become -1 to 1: x = 480 on a 1920 wide screen gives -0.5. The max avoids dividing by
    // a zero-sized screen.
    const glm::vec2 ndc = screenPoint / glm::max(screenSize, glm::vec2(1.f)) * 2.f - 1.f;
    const glm::mat4 inv = glm::inverse(view.projection * view.view);
    glm::vec4 nearP = inv * glm::vec4(ndc, -1.f, 1.f);
    glm::vec4 farP = inv * glm::vec4(ndc, 1.f, 1.f);
    nearP /= nearP.w;
    farP /= farP.w;
    Ray r;
    r.origin = glm::vec3(nearP);
    r.direction = glm::normalize(glm::vec3(farP - nearP));
    return r;
}

glm::vec3 WorldToScreenPoint(const RenderView& view, glm::vec3 world, glm::vec2 screenSize) {
    glm::vec4 clip = view.projection * view.view * glm::vec4(world, 1.f);
    // w is 0 for a point in the camera's own plane, which has no projection; its clip values then
    // stay undivided.
    if (clip.w != 0.f) clip /= clip.w;
    return {(clip.x * 0.5f + 0.5f) * screenSize.x, (clip.y * 0.5f + 0.5f) * screenSize.y, clip.z};
}

}  // namespace Engine
