/*
 * Keeps an object's placement relative to its parent and derives the world placement on request.
 * Setters change local values and mark the node and its descendants dirty; reading the world
 * matrix rebuilds it from the topmost dirty ancestor down and clears the flags. World setters
 * convert into the parent's space and then use the local setters. World rotation and scale are
 * multiplied up the parent chain on each call and are not cached.
 */
#include "platform/Transform.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace sf {

Vector3 Transform::LocalEulerAngles() const {
    return ToEulerDegrees(localRotation_);
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(const Vector3& d) {
    SetLocalRotation(EulerDegrees(d));
}

// LocalToWorld cleans the parent before the child, so a node that has just been cleaned has no
// dirty ancestor. That is what lets the marking stop at the first dirty node.
void Transform::MarkDirty() {
    if (dirty_) return;  // descendants are dirty already whenever this one is
    dirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

const Matrix4& Transform::LocalToWorld() const {
    if (dirty_) {
        Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) *
                        glm::mat4_cast(localRotation_) * glm::scale(Matrix4(1.0f), localScale_);
        world_ = parent_ ? parent_->LocalToWorld() * local : local;
        dirty_ = false;
        inverseValid_ = false;
        ++worldVersion_;
    }
    return world_;
}

Vector3 Transform::Position() const {
    return Vector3(LocalToWorld()[3]);
}

Quaternion Transform::Rotation() const {
    return parent_ ? glm::normalize(parent_->Rotation() * localRotation_) : localRotation_;
}

Vector3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

Vector3 Transform::EulerAngles() const {
    return ToEulerDegrees(Rotation());
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

void Transform::SetEulerAngles(const Vector3& d) {
    SetRotation(EulerDegrees(d));
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::Forward() const {
    return Rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::Right() const {
    return Rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::Up() const {
    return Rotation() * Vector3(0, 1, 0);
}

void Transform::LookAt(const Vector3& worldPoint) {
    const Vector3 dir = worldPoint - Position();
    // Closer than 1e-5 units there is no usable direction, so the rotation stays as it is.
    if (SqrMagnitude(dir) < 1e-10f) return;
    SetRotation(glm::quatLookAtLH(glm::normalize(dir), Vector3(0, 1, 0)));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorld() * glm::vec4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Kept with the world matrix: walkers' and lists' parents mostly stand still, and every
    // SetPosition under a parent asks for it.
    const Matrix4& m = LocalToWorld();
    // LocalToWorld clears inverseValid_ when it rebuilds the matrix, so it has to run before this
    // test.
    if (!inverseValid_) {
        worldInverse_ = glm::inverse(m);
        inverseValid_ = true;
    }
    return Vector3(worldInverse_ * glm::vec4(world, 1.0f));
}

Vector3 Transform::TransformDirection(const Vector3& local) const {
    return Rotation() * local;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // Read while the old parent is still in place; after ChangeParent these would be worked out
    // from the new one.
    const Vector3 pos = Position();
    const Quaternion rot = Rotation();
    const Vector3 scale = LossyScale();
    gameObject->ChangeParent(parent ? parent->gameObject : nullptr);
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
        const Vector3 ps = parent ? parent->LossyScale() : Vector3(1.0f);
        // World scale 2 under a parent of scale 4 becomes local 0.5. An axis where the parent's
        // scale is zero cannot be divided and takes the world scale as it is.
        SetLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                       ps.z != 0 ? scale.z / ps.z : scale.z});
    }
    // Without worldPositionStays no setter has run, yet the new parent changes the world matrix.
    MarkDirty();
}

// Goes down one name at a time through direct children. The first match in sibling order wins,
// with no return to a later sibling of the same name; an empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

size_t Transform::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    s.push_back(this);
}

}  // namespace sf
