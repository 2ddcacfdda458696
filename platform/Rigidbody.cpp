#include "platform/Rigidbody.h"

#include "platform/Inspector.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace sf {

void Rigidbody::OnEnable() {
    GetWorld().Physics().Register(*this);
}
void Rigidbody::OnDisable() {
    GetWorld().Physics().Unregister(*this);
}

void Rigidbody::Inspect(Inspector& v) {
    v.Field("velocity", velocity);
    v.Field("isKinematic", isKinematic);
}

}  // namespace sf
