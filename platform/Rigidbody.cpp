// Placeholder until the physics world lands: just enough for bodies to exist in scenes.
#include "platform/Rigidbody.h"

#include "platform/Inspector.h"

namespace sf {

void Rigidbody::OnEnable() {}
void Rigidbody::OnDisable() {}
void Rigidbody::Inspect(Inspector& v) {
    v.Field("velocity", velocity);
    v.Field("isKinematic", isKinematic);
}

}  // namespace sf
