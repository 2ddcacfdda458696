#include "platform/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/Inspector.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"

namespace sf {

Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->Parent())
        for (const auto& c : t->gameObject->Components())
            if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->enabled())
                return body;
    return nullptr;
}

void Collider::OnEnable() {
    GetWorld().Physics().Register(*this);
}
void Collider::OnDisable() {
    GetWorld().Physics().Unregister(*this);
}
void Collider::OnDestroy() {
    GetWorld().Physics().EndPairsNow(*this);
}

void Collider::Inspect(Inspector& v) {
    v.Field("isTrigger", isTrigger);
    v.Field("center", center);
}

Vector3 BoxCollider::WorldHalfExtents() const {
    return glm::abs(size) * 0.5f * glm::abs(transform().LossyScale());
}

void BoxCollider::Inspect(Inspector& v) {
    Collider::Inspect(v);
    v.Field("size", size);
}

float SphereCollider::WorldRadius() const {
    const Vector3 s = glm::abs(transform().LossyScale());
    const float r = radius >= 0 && std::isfinite(radius) ? radius : 0.0f;
    return r * std::max(s.x, std::max(s.y, s.z));
}

void SphereCollider::Inspect(Inspector& v) {
    Collider::Inspect(v);
    v.Field("radius", radius);
}

}  // namespace sf
