// Generational handles for things that can die: a slot index plus a generation, zero is null.
// A stale handle fails its check instead of dangling.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/SlotMap.h"

namespace sf {

class Object;
class ObjectRegistry;
using ObjectId = SlotId<ObjectRegistry>;

// Slot table of every live scene object and component of one world.
class ObjectRegistry {
public:
    ObjectId Register(Object* object);
    void Unregister(ObjectId id);
    Object* Resolve(ObjectId id) const;
    bool IsAlive(ObjectId id) const { return Resolve(id) != nullptr; }
    size_t LiveCount() const { return ids_.LiveCount(); }

private:
    SlotMap<ObjectRegistry> ids_;
    std::vector<Object*> objects_;  // by slot
};

// Base of scene objects and components: an identity in its world's registry.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    ObjectId Id() const { return id_; }
    ObjectRegistry* Registry() const { return registry_; }

private:
    friend class World;
    friend class GameObject;
    ObjectId id_;
    ObjectRegistry* registry_ = nullptr;
};

// A non-owning reference that knows when its target is gone.
template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(T* target) {  // NOLINT: implicit from a pointer, like a plain reference
        if (target && target->Registry()) {
            registry_ = target->Registry();
            id_ = target->Id();
            ptr_ = target;
        }
    }
    T* Get() const { return registry_ && registry_->IsAlive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    ObjectId Id() const { return id_; }
    bool operator==(const Handle& o) const { return id_ == o.id_ && registry_ == o.registry_; }

private:
    ObjectRegistry* registry_ = nullptr;
    ObjectId id_;
    T* ptr_ = nullptr;
};

}  // namespace sf
