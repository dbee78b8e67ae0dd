#pragma once
#include <vector>

#include "engine/core/Runtime.h"

namespace Engine {

class Camera;
class VirtualCamera;

// The live (active and enabled) cameras of a runtime, kept by the camera components
// themselves as they are enabled and disabled.
class Cameras {
public:
    explicit Cameras(Runtime& runtime) : runtime_(runtime) {}
    static Cameras& Of(Runtime& runtime) { return runtime.Service<Cameras>(); }

    // The first real camera that is live, in enable order; nullptr when there is none.
    Camera* Main() const { return cameras_.empty() ? nullptr : cameras_.front(); }
    const std::vector<Camera*>& RealCameras() const { return cameras_; }
    // Live virtual cameras in activation order (the most recently activated last).
    const std::vector<VirtualCamera*>& VirtualCameras() const { return virtuals_; }
    // The live virtual camera with the highest priority; ties go to the most recently activated.
    VirtualCamera* Best() const;

    Runtime& GetRuntime() const { return runtime_; }

private:
    friend class Camera;
    friend class VirtualCamera;
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(VirtualCamera* v);
    void Remove(VirtualCamera* v);

    Runtime& runtime_;
    std::vector<Camera*> cameras_;
    std::vector<VirtualCamera*> virtuals_;
};

}  // namespace Engine
