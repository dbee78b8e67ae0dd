#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"

namespace Engine {

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.f);
    if (r < 0.f) r += 360.f;
    if (r >= 360.f - 1e-4f) r = 0.f;
    return r;
}
// Rotations are kept unit length; most that arrive already are, and need no square root.
glm::quat Unit(glm::quat q) {
    const float d = glm::dot(q, q);
    return std::fabs(d - 1.f) < 1e-6f ? q : glm::normalize(q);
}
}  // namespace

glm::quat EulerToQuat(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(glm::quat q) {
    // R = Ry * Rx * Rz. Near x = +-90 the split between y and z is ill-conditioned, so take y
    // first, remove it, and read x and z from M = Ry(-y) * R = Rx * Rz, whose elements stay
    // well-conditioned: the angles then rebuild R exactly whatever y came out as.
    glm::dmat3 m = glm::mat3_cast(glm::normalize(glm::dquat(q)));  // m[col][row]
    auto R = [&](int row, int col) { return m[col][row]; };
    // At the lock itself (x = +-90) y is free: keep z at 0 and put the turn into y.
    const bool locked = std::hypot(R(0, 2), R(2, 2)) < 1e-6;
    const double y = locked ? std::atan2(-R(2, 0), R(0, 0)) : std::atan2(R(0, 2), R(2, 2));
    const double cy = std::cos(y), sy = std::sin(y);
    const double m00 = cy * R(0, 0) - sy * R(2, 0);
    const double m01 = cy * R(0, 1) - sy * R(2, 1);
    const double m12 = R(1, 2);
    const double m22 = sy * R(0, 2) + cy * R(2, 2);
    const double x = std::atan2(-m12, m22);
    const double z = std::atan2(-m01, m00);
    return {Wrap360(static_cast<float>(glm::degrees(x))), Wrap360(static_cast<float>(glm::degrees(y))),
            Wrap360(static_cast<float>(glm::degrees(z)))};
}

glm::quat LookRotation(glm::vec3 direction, glm::vec3 up) {
    float len = glm::length(direction);
    if (len < 1e-9f) return glm::quat(1, 0, 0, 0);
    glm::vec3 f = direction / len;
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up parallel to direction: pick any perpendicular.
        r = glm::cross(std::fabs(f.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: x, y, z axes
    return glm::normalize(glm::quat_cast(m));
}

Transform* Transform::Parent() const {
    SceneObject* p = owner_.Parent();
    return p ? &p->transform : nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    owner_.SetParent(parent ? &parent->Object() : nullptr, keepWorld);
}

void Transform::MarkSubtreeDirty() {
    worldDirty_ = true;
    inverseDirty_ = true;
    owner_.ForEachChild([](SceneObject* c) { c->transform.MarkDirty(); });
}

void Transform::SetLocalPosition(glm::vec3 p) { localPosition_ = p; MarkDirty(); }
void Transform::SetLocalRotation(glm::quat q) { localRotation_ = Unit(q); MarkDirty(); }
void Transform::SetLocalScale(glm::vec3 s) { localScale_ = s; MarkDirty(); }
void Transform::SetLocalPose(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    localPosition_ = position;
    localRotation_ = Unit(rotation);
    localScale_ = scale;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 d) { SetLocalRotation(EulerToQuat(d)); }

void Transform::Refresh() const {
    // T * R * S written out: the rotation's columns scaled, the position as the last column.
    glm::mat4 local = glm::mat4_cast(localRotation_);
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = glm::vec4(localPosition_, 1.f);
    if (const Transform* p = Parent()) {
        const glm::mat4& parentWorld = p->LocalToWorld();
        // Worked out before any is stored: a store to this transform could be a store to the
        // parent as far as the compiler knows, and it would read the parent again for each.
        const glm::mat4 world = parentWorld * local;
        const glm::quat rotation = p->worldRotation_ * localRotation_;
        const glm::vec3 scale = p->worldScale_ * localScale_;
        world_ = world;
        worldRotation_ = rotation;
        worldScale_ = scale;
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
}

const glm::mat4& Transform::LocalToWorld() const {
    if (worldDirty_) Refresh();
    return world_;
}

void Transform::WorldPose(glm::vec3& position, glm::quat& rotation, glm::vec3& lossyScale) const {
    if (!worldDirty_) {
        position = glm::vec3(world_[3]);
        rotation = worldRotation_;
        lossyScale = worldScale_;
        return;
    }
    // Moved since its matrix was built: the pose alone, from the parent's cached values
    // (the same steps as building the matrix, without the rotation's columns).
    if (Transform* p = Parent()) {
        p->LocalToWorld();
        // Summed in the order the matrix product sums its last column.
        const glm::mat4& m = p->world_;
        position = glm::vec3(m[0] * localPosition_.x + m[1] * localPosition_.y + m[2] * localPosition_.z + m[3]);
        rotation = p->worldRotation_ * localRotation_;
        lossyScale = p->worldScale_ * localScale_;
    } else {
        position = localPosition_;
        rotation = localRotation_;
        lossyScale = localScale_;
    }
}

void Transform::RefreshInverse() const {
    worldInverse_ = glm::inverse(LocalToWorld());
    worldIdentity_ = world_ == glm::mat4(1.f) && worldRotation_ == glm::quat(1.f, 0.f, 0.f, 0.f) &&
                     worldScale_ == glm::vec3(1.f);
    inverseDirty_ = false;
}

void Transform::InverseTransformPose(glm::vec3& position, glm::quat& rotation, glm::vec3& scale) const {
    const glm::mat4& inverse = WorldToLocal();
    // A pool's root or a scene's holder often sits at the origin untouched: nothing to undo.
    if (worldIdentity_) return;
    position = glm::vec3(inverse * glm::vec4(position, 1.f));
    rotation = glm::conjugate(worldRotation_) * rotation;
    const glm::vec3& s = worldScale_;
    scale = glm::vec3(s.x != 0 ? scale.x / s.x : scale.x, s.y != 0 ? scale.y / s.y : scale.y,
                      s.z != 0 ? scale.z / s.z : scale.z);
}

glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorld()[3]); }

void Transform::SetPosition(glm::vec3 p) {
    Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

glm::quat Transform::Rotation() const {
    if (worldDirty_) Refresh();
    return worldRotation_;
}

void Transform::SetRotation(glm::quat q) {
    Transform* p = Parent();
    // Rotations are unit quaternions: the inverse is the conjugate.
    SetLocalRotation(p ? glm::conjugate(p->Rotation()) * q : q);
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(glm::vec3 d) { SetRotation(EulerToQuat(d)); }

glm::vec3 Transform::LossyScale() const {
    if (worldDirty_) Refresh();
    return worldScale_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocal() * glm::vec4(world, 1.f));
}

void Transform::SetLookRotation(glm::vec3 direction, glm::vec3 up) {
    if (glm::length(direction) < 1e-9f) return;
    SetRotation(Engine::LookRotation(direction, up));
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 up) { SetLookRotation(worldTarget - Position(), up); }

}  // namespace Engine
