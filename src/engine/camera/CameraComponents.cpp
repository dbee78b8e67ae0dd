/*
 * Registers how both camera kinds are filled from JSON content, with one shared lens reader.
 * Current member values are passed as fallbacks, so an absent field keeps its default.
 */
#include "engine/camera/CameraComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ContentLimits.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"

namespace Engine {

namespace {
// The lens members shared by both kinds, checked so that a camera always sees something.
template <class T>
void ReadLens(T& c, const JsonField& e) {
    c.fieldOfView = e.Float("fieldOfView", c.fieldOfView);
    // Both ends are excluded because a perspective projection uses the tangent of half this angle,
    // which is zero at 0 and unbounded at 180.
    if (c.fieldOfView <= 0.f || c.fieldOfView >= 180.f) e["fieldOfView"].Fail("expected degrees between 0 and 180");
    c.nearClip = e.FloatIn("nearClip", c.nearClip, 0.f, ContentLimits::kDistance * 100.f);
    if (c.nearClip <= 0.f) e["nearClip"].Fail("must be positive");
    c.farClip = e.FloatIn("farClip", c.farClip, 0.f, ContentLimits::kDistance * 100.f);
    // Compared once both are read, as either may still be a default: farClip 0.05 alone fails
    // against nearClip 0.1. The error goes to nearClip when content gave no farClip.
    if (c.farClip <= c.nearClip) (e.Has("farClip") ? e["farClip"] : e["nearClip"]).Fail("farClip must exceed nearClip");
}
}  // namespace

void RegisterCameraComponents(ComponentRegistry& registry) {
    registry.Register<VirtualCamera>("VirtualCamera", [](VirtualCamera& c, const JsonField& e, ComponentContext&) {
        c.SetPriority(e.IntIn("priority", c.Priority(), -ContentLimits::kCount, ContentLimits::kCount));
        ReadLens(c, e);
        c.blendTime = e.FloatIn("blendTime", c.blendTime, 0.f, ContentLimits::kSeconds);
        if (e.Has("followOffset")) c.followOffset = e["followOffset"].Vec3In(ContentLimits::kDistance);
    });
    registry.Register<Camera>("Camera", [](Camera& c, const JsonField& e, ComponentContext&) { ReadLens(c, e); });
}

}  // namespace Engine
