// Scene objects and their components.
//
// Lifecycle, in this order (tested in tests/platform/LifecycleTest.cpp):
//   Awake        once, the first time the object is active in the hierarchy (at scene load
//                after the builder has finished, or when first switched on); parents before
//                children, components in the order they were added.
//   OnEnable     right after Awake, and every later time the component becomes active and
//                enabled; same order as Awake.
//   Start        once, before the component's first frame (or physics step), in the order
//                the components were switched on.
//   FixedUpdate  every physics step; then the physics world moves bodies and reports
//   OnTrigger*/OnCollision* (Enter, Stay, Exit), once per step to both objects.
//   Update       every frame, after the physics steps.
//   LateUpdate   every frame, after routines, tweens and delayed calls.
//   OnDisable    when switched off; children before parents.
//   OnDestroy    at the end of the frame in which Destroy was called, or when the scene
//                unloads; children before parents, after OnDisable. Routines started by
//                the component stop with OnDisable and OnDestroy.
//   OnApplicationPause(bool) / OnApplicationQuit  on every awake component when the front
//                end reports them.
// While the engine walks the tree, switching objects on and off is immediate; destruction is
// always deferred to the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Handle.h"
#include "platform/Transform.h"

namespace sf {

class Component;
class Collider;
class Scene;
class World;
class Inspector;
struct Collision;
struct Routine;
class RoutineScheduler;
using RoutineHandle = SlotId<RoutineScheduler>;  // as in Routine.h

class GameObject final : public Object {
public:
    GameObject(World& world, Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    Transform transform{*this};

    World& GetWorld() const { return *world_; }
    Scene& GetScene() const { return *scene_; }

    // Switching on and off.
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroyed() const { return destroyQueued_; }

    // Components.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    void GetComponents(std::vector<T*>& out) const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Hierarchy path from the scene root, "Shelves/AppleShelf".
    std::string Path() const;
    // The object at the top of this one's hierarchy (itself when it has no parent).
    GameObject* Root();

private:
    friend class World;
    friend class Transform;
    Component* AttachComponent(std::unique_ptr<Component> c);
    void ChangeParent(GameObject* parent);
    void RefreshActive(bool notify);

    World* world_;
    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool awoken_ = false;
    bool destroyQueued_ = false;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject = nullptr;
    Transform& transform() const { return gameObject->transform; }
    World& GetWorld() const { return gameObject->GetWorld(); }

    // A disabled component gets no frame callbacks; its object stays as it is.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool IsActiveAndEnabled() const { return enabled_ && gameObject->ActiveInHierarchy(); }

    template <typename T>
    T* GetComponent() const {
        return gameObject->GetComponent<T>();
    }

    // Timed routines owned by this component; they stop when its object is switched off.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Lists the component's public fields for the scene dump.
    virtual void Inspect(Inspector& inspector);
    // The class name, "ShelfManager".
    std::string ClassName() const;

    // Callbacks; override only what is needed.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}
    virtual void OnCollisionStay(Collision& /*collision*/) {}
    virtual void OnCollisionExit(Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // in the world's list of components that get frame callbacks
    uint32_t liveSlot_ = 0;
};

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <typename T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform.Children())
        if (T* t = child->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents<T>(out);
    for (Transform* child : transform.Children())
        child->gameObject->GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform; t; t = t->Parent())
        if (T* c = t->gameObject->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace sf
