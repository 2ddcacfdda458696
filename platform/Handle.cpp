/*
 * Object pointers sit in an array indexed by slot, while the slot map decides whether an id is
 * still valid before its pointer is used.
 */
#include "platform/Handle.h"

namespace sf {

ObjectId ObjectRegistry::Register(Object* object) {
    const ObjectId id = ids_.Acquire();
    if (id.Slot() >= objects_.size()) objects_.resize(id.Slot() + 1, nullptr);
    objects_[id.Slot()] = object;
    return id;
}

void ObjectRegistry::Unregister(ObjectId id) {
    if (ids_.Release(id)) objects_[id.Slot()] = nullptr;
}

Object* ObjectRegistry::Resolve(ObjectId id) const {
    return ids_.IsValid(id) ? objects_[id.Slot()] : nullptr;
}

}  // namespace sf
