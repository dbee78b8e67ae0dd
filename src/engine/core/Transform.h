#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent.
// Left-handed: +X right, +Y up, +Z forward. Euler angles are degrees applied
// about Z, then X, then Y (q = qY * qX * qZ); read back in [0, 360).
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner_; }
    Transform* Parent() const;
    // Keeps the world pose when keepWorld is true, else keeps the local values.
    void SetParent(Transform* parent, bool keepWorld = true);

    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p);
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q);
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s);
    // The three local values at once (one dirty mark for the subtree).
    void SetLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 p);
    glm::quat Rotation() const;
    void SetRotation(glm::quat q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& LocalToWorld() const;
    // The world pose as the three values (cached with the world matrix).
    void WorldPose(glm::vec3& position, glm::quat& rotation, glm::vec3& lossyScale) const;
    // The inverse of LocalToWorld, cached with it until this transform or a parent moves.
    const glm::mat4& WorldToLocal() const {
        if (inverseDirty_ || worldDirty_) RefreshInverse();
        return worldInverse_;
    }
    // A world pose (as WorldPose gives it) as the local pose of a child of this transform.
    void InverseTransformPose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return Rotation() * local; }
    glm::vec3 InverseTransformDirection(glm::vec3 world) const { return glm::inverse(Rotation()) * world; }

    // Turns +Z towards direction with the given up; a zero direction changes nothing.
    void SetLookRotation(glm::vec3 direction, glm::vec3 up = {0, 1, 0});
    void LookAt(glm::vec3 worldTarget, glm::vec3 up = {0, 1, 0});

    // Forgets the cached world matrix of this transform and its descendants. A world is only
    // built after its parent's, so the descendants of a dirty transform are dirty already.
    void MarkDirty() {
        if (!worldDirty_) MarkSubtreeDirty();
    }

private:
    void Refresh() const;   // recomputes the world values when they are dirty
    void RefreshInverse() const;
    void MarkSubtreeDirty();

    SceneObject& owner_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    // Next to the local pose, in the order a move reads them; the inverse last.
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;   // also true whenever worldDirty_ is
    mutable bool worldIdentity_ = false; // the world is exactly the identity; valid with the inverse
    mutable glm::vec3 worldScale_{1.f};                     // parent's times local, as LossyScale() gives
    mutable glm::quat worldRotation_{1.f, 0.f, 0.f, 0.f};   // parent's times local, as Rotation() gives
    mutable glm::mat4 world_{1.f};
    mutable glm::mat4 worldInverse_{1.f};
};

// Euler helpers with the conventions above.
glm::quat EulerToQuat(glm::vec3 degrees);
glm::vec3 QuatToEuler(glm::quat q);
// A rotation turning +Z to direction with up; identity when direction is zero.
glm::quat LookRotation(glm::vec3 direction, glm::vec3 up = {0, 1, 0});

}  // namespace Engine
