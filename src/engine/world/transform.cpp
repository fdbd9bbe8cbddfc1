// Implements platform/transform.h: Transform pose math.
//
// Conventions: left-handed axes with +z forward, +y up, +x right. Euler angles are degrees and
// compose as rotation = Ry(y) * Rx(x) * Rz(z): roll is applied first, then pitch, then yaw.
// Angles read back are wrapped into [0, 360).

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/world/activation.h"
#include "platform/scene.h"
#include "platform/transform.h"

namespace tc {

namespace {

constexpr double kDegPerRad = 57.295779513082320876798154814105;

float WrapDegrees(double degrees) {
    double v = std::fmod(degrees, 360.0);
    if (v < 0.0)
        v += 360.0;
    // Float noise around a full turn reads back as 0, not 359.9999.
    if (360.0 - v < 1e-4)
        v = 0.0;
    return static_cast<float>(v);
}

glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i)
        r[i] = std::abs(b[i]) > 1e-12f ? a[i] / b[i] : a[i];
    return r;
}

}  // namespace

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // Read the angles off the matrix of Ry * Rx * Rz (glm matrices are m[column][row]):
    //   m(1,2) = -sin x,  m(0,2) = sin y cos x,  m(2,2) = cos y cos x,
    //   m(1,0) = sin z cos x,  m(1,1) = cos z cos x.
    const glm::dquat dq = glm::normalize(glm::dquat(q.w, q.x, q.y, q.z));
    const glm::dmat3 m = glm::mat3_cast(dq);
    const double sx = std::clamp(-m[2][1], -1.0, 1.0);
    double x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.9999999) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Pitch at +-90 degrees: yaw and roll turn about the same axis; put it all in yaw.
        z = 0.0;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {WrapDegrees(x * kDegPerRad), WrapDegrees(y * kDegPerRad), WrapDegrees(z * kDegPerRad)};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    if (glm::length(forward) < 1e-6f)
        return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking along `up`: keep right at +x where possible by borrowing a horizontal hint.
        const float side = glm::dot(f, up) > 0.0f ? -1.0f : 1.0f;
        glm::vec3 hint = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, side) : glm::vec3(0, side, 0);
        r = glm::cross(hint, f);
    }
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition.get();
}

void Transform::SetPosition(const glm::vec3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation.get() : localRotation.get();
}

void Transform::SetRotation(const glm::quat& world) {
    localRotation = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : world;
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}
glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation = EulerToQuat(degrees);
}

glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale.get() : localScale.get();
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}

const glm::mat4& Transform::WorldMatrix() const {
    WorldCache& c = cache_;
    const glm::mat4* parentWorld = parent_ ? &parent_->WorldMatrix() : nullptr;
    const std::uint64_t parentVersion = parent_ ? parent_->cache_.version : 0;
    if (c.version != 0 && c.parent == parent_ && c.parentVersion == parentVersion &&
        PoseUnchanged())
        return c.world;
    // Worked out exactly as without a cache: the parent's matrix times the local one.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition.get()) *
                            glm::mat4_cast(localRotation.get()) *
                            glm::scale(glm::mat4(1.0f), localScale.get());
    c.world = parentWorld ? *parentWorld * local : local;
    c.pose = Pose{localPosition, localRotation, localScale};
    c.parent = parent_;
    c.parentVersion = parentVersion;
    ++c.version;
    c.inverseValid = false;
    return c.world;
}

const glm::mat4& Transform::WorldInverse() const {
    const glm::mat4& world = WorldMatrix();
    if (!cache_.inverseValid) {
        cache_.inverse = glm::inverse(world);
        cache_.inverseValid = true;
    }
    return cache_.inverse;
}

namespace {

// m * (p, 1) without the fourth row, summed in the order glm's mat4 * vec4 sums, so the result
// is bit for bit the same: (m0 x + m1 y) + (m2 z + m3).
glm::vec3 MulPoint(const glm::mat4& m, const glm::vec3& p) {
    glm::vec3 r;
    for (int i = 0; i < 3; ++i)
        r[i] = (m[0][i] * p.x + m[1][i] * p.y) + (m[2][i] * p.z + m[3][i]);
    return r;
}

}  // namespace

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return MulPoint(WorldMatrix(), local);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return MulPoint(WorldInverse(), world);
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return rotation() * local;
}

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
    const glm::vec3 dir = worldPoint - position();
    if (glm::length(dir) < 1e-6f)
        return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    for (Transform* p = newParent; p; p = p->parent_)
        TC_ASSERT(p != this,
                  "SetParent would make a transform its own ancestor: pick a parent "
                  "outside this object's hierarchy");

    const bool wasActive = owner_->activeInHierarchy();
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = newParent;
    detail::CountSceneEdit();  // the world pose follows another parent now
    if (parent_)
        parent_->children_.push_back(this);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        localScale = parent_ ? SafeDivide(worldScale, parent_->lossyScale()) : worldScale;
    }

    const bool nowActive = owner_->activeInHierarchy();
    if (wasActive != nowActive)
        detail::HierarchyActiveChanged(*owner_, nowActive);
}

}  // namespace tc
