#include "platform/Handle.h"

namespace sf {

ObjectId ObjectRegistry::Register(Object* object) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].object = object;
    ++live_;
    return {slot + 1, slots_[slot].generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    if (!Resolve(id)) return;
    Slot& s = slots_[id.index - 1];
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    free_.push_back(id.index - 1);
    --live_;
}

Object* ObjectRegistry::Resolve(ObjectId id) const {
    if (id.index == 0 || id.index > slots_.size()) return nullptr;
    const Slot& s = slots_[id.index - 1];
    return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace sf
