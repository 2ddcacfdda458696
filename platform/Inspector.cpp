/*
 * Turns component and transform pointers into their owning objects, with null passed through as
 * null.
 */
#include "platform/Inspector.h"

#include "platform/GameObject.h"

namespace sf {

const GameObject* Inspector::ObjectOf(const Component* c) {
    return c ? c->gameObject : nullptr;
}
const GameObject* Inspector::TransformObject(const Transform* t) {
    return t ? t->gameObject : nullptr;
}

}  // namespace sf
