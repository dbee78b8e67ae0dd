/*
 * Drives the real camera from the best virtual one, cutting or blending between them. Each Refresh
 * updates follow poses, settles which camera is active, advances the blend clock and writes the
 * resulting view to the transform and lens. The last view is kept because the next blend starts
 * from it.
 */
#include "engine/camera/ViewBlender.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/Cameras.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace Engine {

void ViewBlender::OnCreate() {
    camera_ = GetComponent<Camera>();
    if (!camera_) camera_ = Object().AddComponent<Camera>();
    view_ = camera_->View();
}

void ViewBlender::OnDisable() {
    // Coming back later is a fresh start: cut to whatever is best then.
    active_ = nullptr;
    elapsed_ = duration_ = 0.f;
}

VirtualCamera* ViewBlender::ActiveCamera() const {
    const auto& live = Cameras::Of(GetRuntime()).VirtualCameras();
    // active_ is only compared with the live list, never dereferenced, since the camera it points
    // to may already be gone.
    return std::find(live.begin(), live.end(), active_) != live.end() ? active_ : nullptr;
}

void ViewBlender::OnAfterUpdate() { Refresh(GetRuntime().DeltaTime()); }

void ViewBlender::Refresh(float dt) {
    Cameras& cams = Cameras::Of(GetRuntime());
    const auto& live = cams.VirtualCameras();
    // Follow poses must be current before the target view is read below, or the picture would
    // trail by one refresh.
    for (VirtualCamera* v : live) v->ApplyFollow();

    const float aspect = ScreenAspect(GetRuntime());
    const bool hadActive = active_ && std::find(live.begin(), live.end(), active_) != live.end();
    VirtualCamera* best = cams.Best();
    if (!best) {
        // Forgetting the active camera makes the next pick a cut.
        active_ = nullptr;
        return;
    }
    // A shown camera that went away is left behind; the blend starts from the view it gave.
    const bool lost = active_ && !hadActive;
    if (best != active_ || lost) {
        const bool first = !active_;
        // Starting from the shown view, even halfway through another blend, avoids a jump.
        from_ = view_;
        active_ = best;
        elapsed_ = 0.f;
        duration_ = first ? 0.f : std::max(best->blendTime, 0.f);
    }
    elapsed_ = std::min(elapsed_ + dt, duration_);
    const CameraView target = active_->View(aspect);
    if (duration_ <= 0.f) {
        view_ = target;
    } else {
        float t = std::clamp(elapsed_ / duration_, 0.f, 1.f);
        // Smoothstep: a quarter of the time gives 0.25 * 0.25 * 2.5, about 0.16 of the way.
        t = t * t * (3.f - 2.f * t);
        view_ = CameraView::Blend(from_, target, t);
        // The blended aspect could still carry an old screen shape from from_, so the current one
        // replaces it.
        view_.aspect = aspect;
    }
    Show(view_);
}

void ViewBlender::Show(const CameraView& v) {
    if (!camera_) return;
    GetTransform().SetPosition(v.position);
    GetTransform().SetRotation(v.rotation);
    camera_->fieldOfView = v.fieldOfView;
    camera_->nearClip = v.nearClip;
    camera_->farClip = v.farClip;
}

}  // namespace Engine
