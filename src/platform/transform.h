#pragma once
// Position, rotation and scale of a scene object, in a parent-child hierarchy.
// Local values are stored; world values are derived through the parents.

#include <cstdint>
#include <cstring>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/ref.h"
#include "platform/watched.h"

namespace tc {

class GameObject;

// A Transform is owned by its GameObject and dies with it; Ref<Transform> works like any Ref.
class Transform final : public Object {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }

    // Local pose, relative to the parent (or the world at the top level). Written as whole
    // values (or through SetAt for one axis), so the engine learns of every move.
    Watched<glm::vec3> localPosition{glm::vec3(0.0f)};
    Watched<glm::quat> localRotation{glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    Watched<glm::vec3> localScale{glm::vec3(1.0f)};

    // World pose.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    // Euler angles in degrees (x pitch, y yaw, z roll), each in [0, 360).
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    // World axes: +z forward, +y up, +x right.
    glm::vec3 forward() const;
    glm::vec3 up() const;
    glm::vec3 right() const;

    glm::mat4 localToWorldMatrix() const { return WorldMatrix(); }
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    // Turns the object so its forward axis points at `worldPoint`.
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    // A null parent moves the object to the top level.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }

    // Engine use: the local-to-world matrix, kept between calls and worked out again only when
    // the local pose of this transform or of a parent has changed since (found by comparing the
    // pose with the one it was worked out from, so direct writes to the local fields count).
    // The reference is valid until the next pose change. worldVersion() changes every time the
    // matrix is worked out again: an unchanged version means an unchanged world pose.
    const glm::mat4& WorldMatrix() const;
    std::uint64_t worldVersion() const {
        WorldMatrix();
        return cache_.version;
    }
    // Engine use: whether the world matrix is still the one of `version`, without working it
    // out again (the quick check ray casts make against every collider).
    bool WorldStillAt(std::uint64_t version) const {
        if (parent_)
            return worldVersion() == version;
        return cache_.version == version && cache_.parent == nullptr && PoseUnchanged();
    }

  private:
    // The local pose the world matrix was worked out from, compared bit for bit.
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    // What a look-up compares comes first, next to the local pose it is compared with.
    struct WorldCache {
        Pose pose{};
        const Transform* parent = nullptr;
        std::uint64_t parentVersion = 0;
        std::uint64_t version = 0;  // 0: never worked out
        bool inverseValid = false;
        glm::mat4 world{1.0f};
        glm::mat4 inverse{1.0f};
    };
    const glm::mat4& WorldInverse() const;
    // Bit for bit: the same bits give the same matrix, and -0 is not taken for 0.
    bool PoseUnchanged() const {
        const Pose& p = cache_.pose;
        return std::memcmp(&p.position, &localPosition.get(), sizeof(glm::vec3)) == 0 &&
               std::memcmp(&p.rotation, &localRotation.get(), sizeof(glm::quat)) == 0 &&
               std::memcmp(&p.scale, &localScale.get(), sizeof(glm::vec3)) == 0;
    }

    GameObject* owner_;
    Transform* parent_ = nullptr;
    mutable WorldCache cache_;
    std::vector<Transform*> children_;
};

// Degrees <-> quaternion with the engine's convention (applied z, then x, then y).
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);
// The rotation whose forward axis is `forward` and whose up axis is as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

}  // namespace tc
