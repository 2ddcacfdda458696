/*
 * Owns the running game: scenes, objects and components, their lifecycle and the frame loop.
 * objects_ owns each GameObject, while scenes and transforms link them by plain pointers and the
 * registry turns ids back into objects. Switching on runs Activate, AwakeAndEnable and AddLive,
 * which lists a component for the per-frame passes and queues it for Start; Deactivate undoes
 * this. Destroy and LoadScene only record a request, which Tick carries out at the end of the
 * frame, so pointers stay valid while components run. During a build, new objects only collect
 * flags and are woken together afterwards.
 */
#include "platform/World.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/EventSystem.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Services.h"
#include "platform/Tween.h"

namespace sf {

namespace {

// %g drops trailing zeros, so 2 is logged as "2" and 1.5 as "1.5".
std::string FormatScale(float scale) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(scale));
    return buf;
}

}  // namespace

// The persistent scene is made up front, so CreateObject has somewhere to put objects while no
// scene is active.
World::World(WorldConfig config)
    : random(config.seed),
      physics_(std::make_unique<PhysicsWorld>(*this)),
      tweens_(std::make_unique<TweenManager>(*this)),
      navigation_(std::make_unique<NavigationSystem>(*this)),
      eventSystem_(std::make_unique<EventSystem>(*this)),
      services_(std::make_unique<Services>()),
      persistent_(std::make_unique<Scene>(*this, -1, "DontDestroyOnLoad")) {
    live_.reserve(1024);
    pendingStart_.reserve(256);
    destroyQueue_.reserve(64);
}

// Each DestroyNow takes its root out of roots_, which is what ends the loop. Routines are cleared
// last, since OnDisable and OnDestroy still run during the teardown.
World::~World() {
    quitting_ = true;
    UnloadActiveScene();
    MarkTornDown(*persistent_);
    while (!persistent_->roots_.empty()) DestroyNow(*persistent_->roots_.back());
    routines_.StopAll();
}

// ---------------------------------------------------------------- scenes

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    // Registering an index again replaces its earlier entry.
    builders_[buildIndex] = {std::move(name), std::move(builder)};
}

void World::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        LogLine("scene", "no scene with build index " + std::to_string(buildIndex));
        return;
    }
    // Only the index is kept, so of several calls in one frame the last one wins.
    pendingLoad_ = buildIndex;
}

// Tears down at once: a component of the active scene that called this would be freed while still
// running. LoadScene avoids that by waiting for the end of the frame.
bool World::LoadSceneNow(int buildIndex) {
    if (!HasScene(buildIndex)) {
        LogLine("scene", "no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    UnloadActiveScene();
    BuildScene(buildIndex);
    return true;
}

void World::UnloadActiveScene() {
    if (!active_) return;
    MarkTornDown(*active_);
    while (!active_->roots_.empty()) DestroyNow(*active_->roots_.back());
    // The Scene must outlive its objects, because DestroyNow erases each root from scene_->roots_.
    active_.reset();
}

// Every object of a scene being torn down answers IsDestroyed() from the start, so that what
// goes first cannot reach into what is still waiting (the physics world tells departing
// contacts only to objects that stay).
void World::MarkTornDown(Scene& scene) {
    struct Walk {
        static void Mark(GameObject& g) {
            g.destroyQueued_ = true;
            for (Transform* c : g.transform.Children()) Mark(*c->gameObject);
        }
    };
    for (GameObject* root : scene.roots_) Walk::Mark(*root);
}

void World::BuildScene(int buildIndex) {
    const SceneEntry& entry = builders_.at(buildIndex);
    // Set before the builder runs, so objects it creates without a parent land in the new scene.
    active_ = std::make_unique<Scene>(*this, buildIndex, entry.name);
    // A depth rather than a flag, because a builder may call Instantiate, which raises and lowers
    // it again.
    ++buildDepth_;
    entry.builder(*active_);
    --buildDepth_;
    // Roots may change while waking (a root switching another off), so walk a copy.
    const std::vector<GameObject*> roots = active_->roots_;
    for (GameObject* root : roots)
        if (registry_.IsAlive(root->Id()) && root->activeInHierarchy_ && !root->IsDestroyed())
            Activate(*root);
    // Any object may be unparented during play (a bill flying off a pile), and any component
    // switched on: room for all of them, and for a few made later.
    constexpr size_t kMadeLater = 64;
    active_->roots_.reserve(objects_.size() + kMadeLater);
    size_t components = 0;
    // Counts persistent objects too, as their components share live_ with those of the scene.
    for (const auto& o : objects_) components += o->Components().size();
    live_.reserve(components + kMadeLater);
    navigation_->Build(*active_);
    sceneLoaded.Invoke(*active_);
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(Scene& scene, std::string name, GameObject* parent) {
    auto owned = std::make_unique<GameObject>(*this, scene, std::move(name));
    GameObject* go = owned.get();
    go->registry_ = &registry_;
    go->id_ = registry_.Register(go);
    // Only the owning pointer moves into the list; the object stays where it is, so go remains
    // valid.
    objects_.push_back(std::move(owned));
    if (parent) {
        go->transform.parent_ = &parent->transform;
        parent->transform.children_.push_back(&go->transform);
        go->activeInHierarchy_ = parent->activeInHierarchy_;
        // Outside a build, a child of an awake, active parent counts as awake at once. Otherwise
        // it waits for Activate.
        go->awoken_ = parent->awoken_ && !IsBuilding() && go->activeInHierarchy_;
    } else {
        scene.roots_.push_back(go);
        go->awoken_ = !IsBuilding();
    }
    return go;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    // The parent's scene wins, so a child of a persistent object is persistent as well.
    Scene& scene = parent ? parent->GetScene() : (active_ ? *active_ : *persistent_);
    return NewObject(scene, std::move(name), parent);
}

GameObject* World::Instantiate(const Prefab& prefab, GameObject* parent) {
    ++buildDepth_;
    GameObject* root = CreateObject(prefab.name, parent);
    root->awoken_ = false;
    if (prefab.build) prefab.build(*root);
    --buildDepth_;
    // Inside another build the prefab stays asleep. For example, a scene builder runs at depth 1,
    // Instantiate goes to 2 and back to 1, and BuildScene wakes the object later. Under an
    // inactive parent it sleeps until that parent is switched on.
    if (!IsBuilding() && root->activeInHierarchy_) Activate(*root);
    return root;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Works on the whole tree: the topmost ancestor is moved, since a scene lists only its roots.
    GameObject* root = object;
    while (root->transform.Parent()) root = root->transform.Parent()->gameObject;
    if (&root->GetScene() == persistent_.get()) return;
    auto& roots = root->scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    persistent_->roots_.push_back(root);
    struct Walk {
        static void Go(GameObject& g, Scene* s) {
            // Every descendant needs the new scene, because one that is unparented later is looked
            // up in its own scene's roots, and CreateObject reads the parent's scene.
            g.scene_ = s;
            for (Transform* c : g.transform.Children()) Go(*c->gameObject, s);
        }
    };
    Walk::Go(*root, persistent_.get());
}

// The whole subtree is marked at once, so IsDestroyed() holds from here on although memory is
// freed later. A second call, or one on a child of a marked object, does nothing.
void World::Destroy(GameObject* object) {
    if (!object || object->destroyQueued_) return;
    struct Walk {
        static void Mark(GameObject& g) {
            g.destroyQueued_ = true;
            for (Transform* c : g.transform.Children()) Mark(*c->gameObject);
        }
    };
    Walk::Mark(*object);
    // An id rather than a pointer: if the object is freed by other means first, the id no longer
    // resolves and is skipped.
    destroyQueue_.push_back(object->Id());
}

void World::Destroy(Component* component) {
    if (!component) return;
    // Components are not marked, so one may be queued twice; the second id no longer resolves once
    // the first has been handled.
    destroyComponentQueue_.push_back(component->Id());
}

GameObject* World::Find(std::string_view nameOrPath) const {
    GameObject* found = nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) {
        if (active_) found = active_->Find(nameOrPath);
        if (!found) found = persistent_->Find(nameOrPath);
        // An inactive match gives null; no other match is looked for.
        return found && found->ActiveInHierarchy() ? found : nullptr;
    }
    // The walk goes on after a match, so the test on found is what keeps the first one.
    ForEachObject(
        [&](GameObject* go) {
            if (!found && go->name == nameOrPath) found = go;
        },
        false);
    return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject(
        [&](GameObject* go) {
            if (!found && go->tag == tag) found = go;
        },
        false);
    return found;
}

// Matches are added to out, which is not cleared first.
void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    ForEachObject(
        [&](GameObject* go) {
            if (go->tag == tag) out.push_back(go);
        },
        false);
}

// ---------------------------------------------------------------- lifecycle

void World::AwakeAndEnable(Component& c) {
    GameObject& go = *c.gameObject;
    if (!c.awoken_) {
        // Set before the call, so switching things on from within Awake cannot run it a second
        // time.
        c.awoken_ = true;
        c.Awake();
    }
    // Awake may have disabled the component, switched off its object or destroyed either, so
    // everything is read again here.
    if (c.enabled_ && !c.live_ && go.activeInHierarchy_ && !go.destroyQueued_ &&
        registry_.IsAlive(c.Id())) {
        // Listed before OnEnable runs, so that an OnEnable which switches its own object off finds
        // a live component to remove.
        AddLive(c);
        c.OnEnable();
    }
}

// Parents first: each object wakes and enables its components, then its children follow.
void World::Activate(GameObject& go) {
    const Transform* p = go.transform.Parent();
    go.activeInHierarchy_ = go.activeSelf_ && (!p || p->gameObject->activeInHierarchy_);
    if (!go.activeInHierarchy_) return;
    // An object that is already awake takes the full path below even during a build.
    if (IsBuilding() && !go.awoken_) {  // still being built: only the flags change
        for (Transform* child : go.transform.Children())
            if (child->gameObject->activeSelf_) Activate(*child->gameObject);
        return;
    }
    go.awoken_ = true;
    // Copied because a callback may free the object, after which go.Id() could not be read.
    const ObjectId id = go.Id();
    // By index, with the size read each time, since Awake and OnEnable may add components.
    for (size_t i = 0; i < go.components_.size(); ++i) {
        AwakeAndEnable(*go.components_[i]);
        if (!registry_.IsAlive(id) || !go.activeInHierarchy_) return;
    }
    for (size_t i = 0; i < go.transform.children_.size(); ++i) {
        GameObject& child = *go.transform.children_[i]->gameObject;
        if (child.activeSelf_) Activate(child);
        if (!go.activeInHierarchy_) return;
    }
}

// Children first: everything below is switched off before the object itself.
void World::Deactivate(GameObject& go) {
    if (!go.activeInHierarchy_) return;
    // Cleared before any callback, so OnDisable sees the object as off and a nested Deactivate
    // returns at once.
    go.activeInHierarchy_ = false;
    for (size_t i = go.transform.children_.size(); i-- > 0;) {
        // Callbacks may shorten the list. With 4 children, if handling index 3 leaves only 2,
        // index 2 is skipped and index 1 comes next.
        if (i >= go.transform.children_.size()) continue;
        Deactivate(*go.transform.children_[i]->gameObject);
    }
    if (IsBuilding() && !go.awoken_) return;
    for (size_t i = go.components_.size(); i-- > 0;) {
        if (i >= go.components_.size()) continue;
        Component& c = *go.components_[i];
        // Done for disabled components too, not just live ones.
        routines_.StopOwnedBy(&c);
        if (c.live_) {
            RemoveLive(c);
            c.OnDisable();
        }
    }
}

// The slot stored in the component lets RemoveLive find its entry without a search. During a pass
// CompactLive does nothing, so the list may still grow then; passes walk it by index and tolerate
// that.
void World::AddLive(Component& c) {
    // Close the gaps before the list would have to grow.
    if (liveDirty_ && live_.size() == live_.capacity()) CompactLive();
    c.live_ = true;
    c.liveSlot_ = static_cast<uint32_t>(live_.size());
    live_.push_back(&c);
    ++liveCount_;
    // A component switched off and on before its Start is queued twice; RunPendingStarts checks
    // started_, so Start still runs once.
    if (!c.started_) pendingStart_.push_back(&c);
}

void World::RemoveLive(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    // Emptied rather than erased, so the slots of other components and the index of a running pass
    // stay right.
    live_[c.liveSlot_] = nullptr;
    --liveCount_;
    liveDirty_ = true;  // closed up at the next pass over the list, not once per removal
}

// Closes gaps in place and keeps the order: [A, null, B, null, C] becomes [A, B, C] with slots 0,
// 1 and 2. It must not run during a pass, whose index would then skip entries.
void World::CompactLive() {
    if (!liveDirty_ || iterating_ > 0) return;
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r)
        if (Component* c = live_[r]) {
            c->liveSlot_ = static_cast<uint32_t>(w);
            live_[w++] = c;
        }
    live_.resize(w);
    liveDirty_ = false;
}

// The count is fixed at the start, so components added during the pass wait for the next one.
// iterating_ is a counter because passes may nest, and only the outermost may compact.
template <typename Fn>
void World::ForEachLive(Fn fn) {
    CompactLive();
    ++iterating_;
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = live_[i];
        if (c && c->started_) fn(*c);
    }
    --iterating_;
    CompactLive();
}

void World::RunPendingStarts() {
    // The size is read each time, so components switched on by a Start are started in this same
    // call. One that has gone off meanwhile is dropped, and AddLive queues it again when it
    // returns.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        if (c && c->live_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
    pendingStart_.clear();
}

// In strict order: disable, OnDestroy from the children up, unlink, free. All OnDestroy calls
// therefore run while the whole tree is still in memory.
void World::DestroyNow(GameObject& go) {
    go.destroyQueued_ = true;
    if (go.activeInHierarchy_) Deactivate(go);
    struct Walk {
        static void Destroyed(World& w, GameObject& g) {
            for (size_t i = g.transform.children_.size(); i-- > 0;)
                Destroyed(w, *g.transform.children_[i]->gameObject);
            for (size_t i = g.components_.size(); i-- > 0;) {
                Component& c = *g.components_[i];
                w.routines_.StopOwnedBy(&c);
                // OnDestroy is paired with Awake: a component that never woke gets neither.
                if (c.awoken_) c.OnDestroy();
                w.routines_.StopOwnedBy(&c);  // OnDestroy may not start new ones that live on
            }
        }
    };
    Walk::Destroyed(*this, go);
    if (go.transform.Parent()) {
        go.transform.DetachFromParent();
    } else {
        auto& roots = go.scene_->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
    }
    FreeTree(go);
}

// Runs no lifecycle callbacks; DestroyNow has made them already.
void World::FreeTree(GameObject& go) {
    while (!go.transform.children_.empty()) {
        Transform* child = go.transform.children_.back();
        go.transform.children_.pop_back();
        child->parent_ = nullptr;
        FreeTree(*child->gameObject);
    }
    for (auto& c : go.components_) {
        // Entries are nulled, not erased, as RunPendingStarts may be walking this list by index.
        for (Component*& p : pendingStart_)
            if (p == c.get()) p = nullptr;
        RemoveLive(*c);
        registry_.Unregister(c->Id());
    }
    registry_.Unregister(go.Id());
    // Searched only after the children are freed, because each removal reorders objects_.
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&](const std::unique_ptr<GameObject>& o) { return o.get() == &go; });
    if (it != objects_.end()) {
        // Swapping with the last entry avoids shifting the rest, but objects_ is then no longer in
        // creation order. The object is gone after pop_back.
        std::swap(*it, objects_.back());
        objects_.pop_back();
    }
}

void World::DestroyComponentNow(Component& c) {
    GameObject& go = *c.gameObject;
    routines_.StopOwnedBy(&c);
    if (c.live_) {
        RemoveLive(c);
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    for (Component*& p : pendingStart_)
        if (p == &c) p = nullptr;
    registry_.Unregister(c.Id());
    auto& comps = go.components_;
    // Must come last, as it frees c. The remaining components keep their order.
    comps.erase(std::find_if(comps.begin(), comps.end(),
                             [&](const std::unique_ptr<Component>& o) { return o.get() == &c; }));
}

void World::ProcessDestroyQueue() {
    // Destroying may queue more (OnDestroy destroying something else): loop until empty.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        // Each queue holds ids of one kind, which the cast relies on. Entries added during the
        // loop are reached by it too, so the clear loses none.
        for (size_t i = 0; i < destroyComponentQueue_.size(); ++i)
            if (auto* c = static_cast<Component*>(registry_.Resolve(destroyComponentQueue_[i])))
                DestroyComponentNow(*c);
        destroyComponentQueue_.clear();
        for (size_t i = 0; i < destroyQueue_.size(); ++i)
            if (auto* go = static_cast<GameObject*>(registry_.Resolve(destroyQueue_[i])))
                DestroyNow(*go);
        destroyQueue_.clear();
    }
}

// ---------------------------------------------------------------- frame loop

void World::Tick(int64_t realTicks) {
    // The time scale is a plain field anyone may set; a bad value is put right once, here.
    if (time.timeScale != usedTimeScale_) {
        const float used = ClampTimeScale(time.timeScale, usedTimeScale_);
        if (used != time.timeScale)
            LogLine("time", "time scale " + FormatScale(time.timeScale) + " is not usable; using " +
                                FormatScale(used) + " (0 to " + FormatScale(kMaxTimeScale) + ")");
        time.timeScale = used;
        usedTimeScale_ = used;
    }
    const FrameAdvance adv = clock_.Advance(realTicks, time.timeScale);
    ++time.frameCount;
    time.unscaledDeltaTime = static_cast<float>(TicksToSeconds(adv.realTicks));
    const float frameDelta = static_cast<float>(TicksToSeconds(adv.gameTicks));

    // Still last frame's times: input handlers and physics steps run before the clock values are
    // moved on below.
    routines_.SetClock(time.frameCount, time.physicsStepCount, time.time, time.unscaledTime);

    // 1. Input, and the outside services' callbacks (ads), all on this thread.
    input.multiTouchEnabled = services_->GetDevice().multiTouchEnabled;
    for (const PointerEvent& e : input.BeginFrame()) eventSystem_->Dispatch(e);
    services_->Pump();

    // 2. Components switched on since the last frame start first.
    RunPendingStarts();

    // 3. Physics steps.
    for (int s = 0; s < adv.physicsSteps; ++s) {
        time.inFixedStep = true;
        time.deltaTime = time.fixedDeltaTime;
        // Passes skip components that have not started, so those switched on by the previous step
        // must start here to get this step's FixedUpdate.
        RunPendingStarts();
        ForEachLive([](Component& c) { c.FixedUpdate(); });
        ++time.physicsStepCount;
        // Repeated so that routines resumed in this step see the raised step count.
        routines_.SetClock(time.frameCount, time.physicsStepCount, time.time, time.unscaledTime);
        routines_.ResumePhysicsStep();
        physics_->Step(time.fixedDeltaTime);
        time.inFixedStep = false;
    }

    // 4. The frame.
    // From the integer tick counts, so long runs do not collect rounding errors.
    time.time = TicksToSeconds(clock_.GameTicks());
    time.unscaledTime = TicksToSeconds(clock_.RealTicks());
    // Replaces the fixed step length left there by the physics loop.
    time.deltaTime = frameDelta;
    routines_.SetClock(time.frameCount, time.physicsStepCount, time.time, time.unscaledTime);
    // Catches components switched on by input or physics, so they get their first Update this
    // frame.
    RunPendingStarts();
    navigation_->Update(frameDelta);
    ForEachLive([](Component& c) { c.Update(); });
    routines_.ResumeFrame();
    tweens_->Update(frameDelta, time.unscaledDeltaTime);
    ForEachLive([](Component& c) { c.LateUpdate(); });
    routines_.ResumeEndOfFrame();

    // 5. Deferred work.
    ProcessDestroyQueue();
    if (pendingLoad_ >= 0) {
        const int index = pendingLoad_;
        // Cleared before loading, so a LoadScene call made while the new scene wakes is kept for
        // the next frame.
        pendingLoad_ = -1;
        LoadSceneNow(index);
    }
    input.EndFrame();
}

void World::SendApplicationPause(bool paused) {
    ForEachObject(
        [&](GameObject* go) {
            // Disabled components are told as well; only those that never woke are left out.
            for (size_t i = 0; i < go->components_.size(); ++i)
                if (go->components_[i]->awoken_) go->components_[i]->OnApplicationPause(paused);
        },
        false);
}

void World::SendApplicationQuit() {
    ForEachObject(
        [&](GameObject* go) {
            for (size_t i = 0; i < go->components_.size(); ++i)
                if (go->components_[i]->awoken_) go->components_[i]->OnApplicationQuit();
        },
        false);
}

}  // namespace sf
