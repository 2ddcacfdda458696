// The world: one running game. Owns the scene objects, the loaded scenes, the frame loop and
// every engine subsystem. Front ends create one, register the scene builders, load scene 0
// and call Tick once per frame; tests do the same with a fixed frame time.
//
// One frame (Tick):
//   1. input: this frame's pointer events go to the user-interface event system; queued
//      callbacks of the outside services (ads) are delivered;
//   2. Start of newly switched-on components;
//   3. each physics step: FixedUpdate, routines waiting for a physics step, bodies moved,
//      trigger and contact callbacks;
//   4. navigation agents, Update, routines (game and real seconds, next frame, conditions),
//      tweens and delayed calls, LateUpdate, end-of-frame routines;
//   5. deferred destruction, then a requested scene load.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.h"
#include "platform/FrameClock.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Material.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

namespace sf {

class PhysicsWorld;
class TweenManager;
class NavigationSystem;
class EventSystem;
class Services;

struct Time {
    float deltaTime = 0;          // game seconds of this frame; the fixed step in FixedUpdate
    float unscaledDeltaTime = 0;  // real seconds of this frame
    float fixedDeltaTime = kFixedDeltaTime;
    float timeScale = 1;      // game time runs this much faster; 0 … kMaxTimeScale, never NaN
    double time = 0;          // game seconds since start, at the start of this frame
    double unscaledTime = 0;  // real seconds since start
    uint64_t frameCount = 0;
    uint64_t physicsStepCount = 0;
    bool inFixedStep = false;
};

struct WorldConfig {
    uint64_t seed = 1;
};

class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Scenes.
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    bool HasScene(int buildIndex) const { return builders_.count(buildIndex) != 0; }
    // Loads at the end of this frame, replacing the current scene.
    void LoadScene(int buildIndex);
    // Loads at once; for front ends and tests, never from inside a callback.
    bool LoadSceneNow(int buildIndex);
    Scene* ActiveScene() const { return active_.get(); }
    Scene& PersistentScene() { return *persistent_; }
    Event<Scene&> sceneLoaded;

    // Objects.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    void Destroy(GameObject* object);  // at the end of the frame
    void Destroy(Component* component);
    void DontDestroyOnLoad(GameObject* object);
    bool IsBuilding() const { return buildDepth_ > 0; }
    size_t ObjectCount() const { return objects_.size(); }

    // Finding; active objects only unless asked.
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    // Visits every object of the persistent scene, then of the active scene, parents first.
    template <typename F>
    void ForEachObject(F&& visit, bool includeInactive = true) const;

    // Frame loop.
    void Tick(int64_t realTicks);
    void TickSeconds(double realSeconds) { Tick(SecondsToTicks(realSeconds)); }
    // Game seconds the physics step cap has dropped so far (a huge time scale, long frames).
    double DroppedGameSeconds() const { return TicksToSeconds(clock_.DroppedTicks()); }
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    Time time;
    Screen screen;
    Input input;
    Random random;
    MaterialTable materials;  // shared by every scene; a texture swap outlives a scene change
    ObjectRegistry& Registry() { return registry_; }
    RoutineScheduler& Routines() { return routines_; }
    PhysicsWorld& Physics() { return *physics_; }
    TweenManager& Tweens() { return *tweens_; }
    NavigationSystem& Navigation() { return *navigation_; }
    EventSystem& UI() { return *eventSystem_; }
    Services& GetServices() { return *services_; }

    size_t LiveComponentCount() const { return liveCount_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;

    GameObject* NewObject(Scene& scene, std::string name, GameObject* parent);
    void Activate(GameObject& go);
    void Deactivate(GameObject& go);
    void AwakeAndEnable(Component& c);
    void AddLive(Component& c);
    void RemoveLive(Component& c);
    void CompactLive();
    void RunPendingStarts();
    template <typename Fn>
    void ForEachLive(Fn fn);
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void FreeTree(GameObject& go);
    void ProcessDestroyQueue();
    void UnloadActiveScene();
    void MarkTornDown(Scene& scene);
    void BuildScene(int buildIndex);

    ObjectRegistry registry_;
    RoutineScheduler routines_;
    FrameClock clock_;
    float usedTimeScale_ = 1;  // the last time scale checked; a change is checked again
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<NavigationSystem> navigation_;
    std::unique_ptr<EventSystem> eventSystem_;
    std::unique_ptr<Services> services_;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::map<int, SceneEntry> builders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    int pendingLoad_ = -1;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> live_;
    size_t liveCount_ = 0;
    bool liveDirty_ = false;
    int iterating_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<ObjectId> destroyQueue_;
    std::vector<ObjectId> destroyComponentQueue_;
    int buildDepth_ = 0;
    bool quitting_ = false;
};

template <typename F>
void World::ForEachObject(F&& visit, bool includeInactive) const {
    struct Walk {
        static void Go(GameObject* go, F& f, bool inactive) {
            if (!inactive && !go->ActiveInHierarchy()) return;
            f(go);
            for (size_t i = 0; i < go->transform.ChildCount(); ++i)
                Go(go->transform.GetChild(i)->gameObject, f, inactive);
        }
    };
    for (GameObject* r : persistent_->Roots()) Walk::Go(r, visit, includeInactive);
    if (active_)
        for (GameObject* r : active_->Roots()) Walk::Go(r, visit, includeInactive);
}

template <typename T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject(
        [&](GameObject* go) {
            if (found) return;
            for (const auto& c : go->Components())
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    found = t;
                    return;
                }
        },
        includeInactive);
    return found;
}

template <typename T>
void World::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
    ForEachObject(
        [&](GameObject* go) {
            for (const auto& c : go->Components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        },
        includeInactive);
}

}  // namespace sf
