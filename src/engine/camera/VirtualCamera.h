#pragma once
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/camera/CameraView.h"
#include "engine/core/Component.h"

namespace Engine {

class Transform;

// A camera pose the view blender can show. Its name is its object's name; its pose
// is its object's world transform. The live one with the highest priority is shown
// (ties: the most recently activated); switching to it blends over its blendTime.
class VirtualCamera : public Component {
public:
    float fieldOfView = 60.f;   // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000.f;
    float blendTime = 0.5f;     // seconds taken to blend to this camera; 0 cuts
    glm::vec3 followOffset{0.f};   // world offset from the follow target

    const std::string& Name() const;
    int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }

    // Keeps this camera at the target's world position + followOffset (nullptr: stop following).
    // The target may be destroyed later; following then stops.
    void SetFollow(Transform* target);
    void SetFollow(Transform* target, glm::vec3 offset) { followOffset = offset; SetFollow(target); }
    Transform* Follow() const;

    // Moves this camera to its follow target; the blender calls it before blending.
    void ApplyFollow();
    // The pose and lens, with the given aspect.
    CameraView View(float aspect) const;
    // Increases each time the camera becomes live; orders ties.
    long ActivationStamp() const { return stamp_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int priority_ = 0;
    long stamp_ = 0;
    Transform* follow_ = nullptr;
    std::weak_ptr<void> followLife_;
};

}  // namespace Engine
