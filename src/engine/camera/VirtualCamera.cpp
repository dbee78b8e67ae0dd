/*
 * Keeps a camera on a moving target and enters it in the runtime's camera registry while it is
 * enabled. SetFollow pairs the raw target pointer with a weak token from a component on the
 * target's object, and Follow and ApplyFollow check that token before using the pointer.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/Cameras.h"
#include "engine/core/SceneObject.h"

namespace Engine {

namespace {
long g_stamp = 0;

// A component whose life token tells when the object it sits on is destroyed.
class FollowLifeline : public Component {};
}  // namespace

const std::string& VirtualCamera::Name() const { return Object().Name(); }

void VirtualCamera::SetFollow(Transform* target) {
    follow_ = target;
    followLife_.reset();
    if (!target) return;
    SceneObject& o = target->Object();
    auto* line = o.GetComponent<FollowLifeline>();
    // One marker per object is enough: cameras following the same object share its token.
    if (!line) line = o.AddComponent<FollowLifeline>();
    followLife_ = line->LifeToken();
}

Transform* VirtualCamera::Follow() const { return follow_ && !followLife_.expired() ? follow_ : nullptr; }

void VirtualCamera::ApplyFollow() {
    if (!follow_) return;
    if (followLife_.expired()) {
        follow_ = nullptr;
        return;
    }
    GetTransform().SetPosition(follow_->Position() + followOffset);
}

CameraView VirtualCamera::View(float aspect) const {
    return CameraView::From(GetTransform(), fieldOfView, nearClip, farClip, aspect);
}

void VirtualCamera::OnEnable() {
    // Counting starts at 1, so 0 means never enabled.
    stamp_ = ++g_stamp;
    Cameras::Of(GetRuntime()).Add(this);
}

void VirtualCamera::OnDisable() { Cameras::Of(GetRuntime()).Remove(this); }

}  // namespace Engine
