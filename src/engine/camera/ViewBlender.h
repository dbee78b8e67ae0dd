#pragma once
#include <algorithm>

#include "engine/camera/CameraView.h"
#include "engine/core/Component.h"

namespace Engine {

class Camera;
class VirtualCamera;

// Sits on the real camera's object. In the after-update phase it moves the virtual
// cameras to their follow targets, picks the best live one (highest priority, ties:
// most recently activated) and shows it: the first pick is a cut, a later change
// blends from the view shown at that moment to the new camera over the new camera's
// blendTime, eased in and out (smoothstep). With no live virtual camera the real
// camera stays where it is.
class ViewBlender : public Component {
public:
    // The virtual camera shown, or nullptr (none yet, or it has gone since the last phase).
    VirtualCamera* ActiveCamera() const;
    bool IsBlending() const { return active_ && elapsed_ < duration_; }
    // 0 at the start of a blend, 1 when it has landed.
    float BlendProgress() const { return duration_ > 0.f ? std::min(elapsed_ / duration_, 1.f) : 1.f; }
    // The view shown after the last after-update phase.
    const CameraView& CurrentView() const { return view_; }
    Camera* GetCamera() const { return camera_; }

    // Runs the after-update work now (the phase calls it once per frame).
    void Refresh(float dt);

protected:
    void OnCreate() override;
    void OnAfterUpdate() override;
    void OnDisable() override;

private:
    void Show(const CameraView& v);

    Camera* camera_ = nullptr;
    VirtualCamera* active_ = nullptr;
    CameraView from_;
    CameraView view_;
    float elapsed_ = 0.f;
    float duration_ = 0.f;
};

}  // namespace Engine
