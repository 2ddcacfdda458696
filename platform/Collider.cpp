// Placeholder until the physics world lands: just enough for colliders to exist in scenes
// (navigation bakes them as obstacles). Registration with physics comes with that branch.
#include "platform/Collider.h"

#include <algorithm>

#include "platform/Inspector.h"
#include "platform/Rigidbody.h"

namespace sf {

Rigidbody* Collider::AttachedRigidbody() const {
    return gameObject->GetComponentInParent<Rigidbody>();
}
void Collider::OnEnable() {}
void Collider::OnDisable() {}
void Collider::Inspect(Inspector& v) {
    v.Field("isTrigger", isTrigger);
    v.Field("center", center);
}

Vector3 BoxCollider::WorldHalfExtents() const {
    return glm::abs(size * transform().LossyScale()) * 0.5f;
}
void BoxCollider::Inspect(Inspector& v) {
    Collider::Inspect(v);
    v.Field("size", size);
}

float SphereCollider::WorldRadius() const {
    const Vector3 s = glm::abs(transform().LossyScale());
    return radius * std::max(s.x, std::max(s.y, s.z));
}
void SphereCollider::Inspect(Inspector& v) {
    Collider::Inspect(v);
    v.Field("radius", radius);
}

}  // namespace sf
