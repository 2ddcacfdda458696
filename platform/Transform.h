// Transform: where a scene object is. Local position, rotation and scale relative to the
// parent; world values are derived and cached until something above changes.
#pragma once

#include <cstdint>

#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace sf {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* const gameObject;

    // Local values.
    const Vector3& LocalPosition() const { return localPosition_; }
    const Quaternion& LocalRotation() const { return localRotation_; }
    const Vector3& LocalScale() const { return localScale_; }
    Vector3 LocalEulerAngles() const;  // degrees, each in 0 … 360
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& degrees);

    // World values.
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    Vector3 EulerAngles() const;  // degrees, each in 0 … 360
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const;  // +z of the object in world space
    Vector3 Right() const;    // +x
    Vector3 Up() const;       // +y
    void LookAt(const Vector3& worldPoint);

    const Matrix4& LocalToWorld() const;
    // Changes whenever LocalToWorld is worked out anew (it may come out the same): equal
    // versions of one transform mean an equal matrix, without comparing sixteen numbers.
    uint64_t WorldVersion() const {
        LocalToWorld();
        return worldVersion_;
    }
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;

    // Hierarchy.
    Transform* Parent() const { return parent_; }
    // Reparents; keeps the world position, rotation and scale when worldPositionStays is set.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    Transform* GetChild(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    const std::vector<Transform*>& Children() const { return children_; }
    // Room for `n` children, for a spot that gets its children during play.
    void ReserveChildren(size_t n) { children_.reserve(n); }
    // Finds a descendant by a slash-separated path of names ("Slots/Slot3").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;  // true for itself too
    size_t SiblingIndex() const;
    void SetAsLastSibling();

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void DetachFromParent();

    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4 world_{1.0f};
    mutable Matrix4 worldInverse_{1.0f};  // of world_ while inverseValid_
    mutable uint64_t worldVersion_ = 0;
    mutable bool dirty_ = true;
    mutable bool inverseValid_ = false;
};

}  // namespace sf
