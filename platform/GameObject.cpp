/*
 * Carries objects and components through registration, switching and reparenting, while the world
 * does the actual waking and sleeping. A change of activeSelf_ or of the parent ends in
 * RefreshActive, which recomputes the effective state and calls the world only when it differs. A
 * component is registered and owned before it can wake here; enabling or disabling it later moves
 * it in or out of the world's live list.
 */
#include "platform/GameObject.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/World.h"

namespace sf {

GameObject::GameObject(World& world, Scene& scene, std::string objectName)
    : name(std::move(objectName)), world_(&world), scene_(&scene) {}

GameObject::~GameObject() = default;

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    // Owner, registry and id are set before the component can wake below, so a Handle to it
    // already works in its Awake. raw stays valid if Awake adds more components, since the vector
    // holds pointers.
    raw->gameObject = this;
    raw->registry_ = &world_->registry_;
    raw->id_ = world_->registry_.Register(raw);
    components_.push_back(std::move(c));
    // At runtime a component on an active object wakes at once; while a scene or prefab is
    // being built it waits until the builder has set its fields.
    if (!world_->IsBuilding() && awoken_ && activeInHierarchy_) world_->AwakeAndEnable(*raw);
    return raw;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive(!world_->IsBuilding());
}

// A child under a switched-off parent is inactive whatever its own flag, so flipping that flag has
// no effect until the parent comes on.
void GameObject::RefreshActive(bool notify) {
    const Transform* p = transform.Parent();
    const bool parentActive = p ? p->gameObject->activeInHierarchy_ : true;
    const bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;
    if (now)
        world_->Activate(*this);
    else
        world_->Deactivate(*this);
    (void)notify;
}

// An object is listed either in its scene's roots_ or in its parent's children_, so the old entry
// goes before the new one is made. Without a new parent it becomes a root of its current scene.
void GameObject::ChangeParent(GameObject* parent) {
    Scene* oldScene = scene_;
    if (!transform.Parent()) {
        auto& roots = oldScene->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    transform.DetachFromParent();
    if (parent) {
        transform.parent_ = &parent->transform;
        parent->transform.children_.push_back(&transform);
        if (parent->scene_ != scene_) {
            // The whole subtree moves with its new parent's scene.
            Scene* s = parent->scene_;
            struct Walk {
                static void Go(GameObject& g, Scene* s) {
                    g.scene_ = s;
                    for (Transform* c : g.transform.Children()) Go(*c->gameObject, s);
                }
            };
            Walk::Go(*this, s);
        }
    } else {
        scene_->roots_.push_back(this);
    }
    RefreshActive(!world_->IsBuilding());
}

GameObject* GameObject::Root() {
    GameObject* go = this;
    while (Transform* parent = go->transform.Parent()) go = parent->gameObject;
    return go;
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const Transform* t = transform.Parent(); t; t = t->Parent())
        path = t->gameObject->name + "/" + path;
    return path;
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    World& w = GetWorld();
    // Before Awake, or while building, only the flag changes. Past this point live_ guards against
    // a second entry or a removal with nothing to remove.
    if (w.IsBuilding() || !awoken_) return;
    if (e && gameObject->ActiveInHierarchy() && !live_) {
        w.AddLive(*this);
        OnEnable();
    } else if (!e && live_) {
        w.RemoveLive(*this);
        OnDisable();
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject->ActiveInHierarchy()) {
        LogLine("routine",
                "cannot start a routine on '" + gameObject->name + "': the object is switched off");
        return {};
    }
    return GetWorld().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
    GetWorld().Routines().Stop(handle);
}
void Component::StopAllRoutines() {
    GetWorld().Routines().StopOwnedBy(this);
}

void Component::Inspect(Inspector& /*inspector*/) {}

std::string Component::ClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails the mangled name stands in. The demangled text is malloc'd, hence the
    // free, which accepts null.
    std::string out = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Keeps what follows the last "::", so sf::ShelfManager gives ShelfManager.
    const size_t colon = out.rfind("::");
    if (colon != std::string::npos) out = out.substr(colon + 2);
    return out;
}

}  // namespace sf
