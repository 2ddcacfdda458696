/*
 * Checks the order in which a World calls the lifecycle methods of its components, and when
 * destruction and scene changes take effect. Each test registers a scene builder, loads the scene,
 * ticks, and compares the lines its Recorder components wrote to a shared log. Tests clear the log
 * between stages, so that an expected list covers only the step under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/World.h"

namespace sf {
namespace {

using Log = std::vector<std::string>;

// Writes each lifecycle call as "id.Method". The per-frame calls are written only when logFrames
// is set, which keeps them out of tests about switching and destroying.
class Recorder : public Component {
public:
    Log* log = nullptr;
    std::string id;
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override { Add("Start"); }
    void FixedUpdate() override {
        if (logFrames) Add("FixedUpdate");
    }
    void Update() override {
        if (logFrames) Add("Update");
    }
    void LateUpdate() override {
        if (logFrames) Add("LateUpdate");
    }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }
    bool logFrames = false;

private:
    void Add(const char* what) {
        // A recorder without a log stays silent, so log and id have to be set before the first
        // call of interest. Setting them after AddComponent in a builder is early enough, as Awake
        // waits until the builder has returned.
        if (log) log->push_back(id + "." + what);
    }
};

constexpr int64_t kFrame = kTicksPerSecond / 50;  // one physics step per frame

TEST(Lifecycle, SceneLoadWakesParentsBeforeChildrenAndStartsBeforeTheFirstFrame) {
    Log log;  // outlives the world, whose unload still logs
    World world;
    world.RegisterScene(1, "Test", [&](Scene& s) {
        GameObject* a = s.CreateObject("A");
        auto* ra = a->AddComponent<Recorder>();
        ra->log = &log;
        ra->id = "A";
        GameObject* b = s.CreateObject("B", a);
        auto* rb = b->AddComponent<Recorder>();
        rb->log = &log;
        rb->id = "B";
        rb->logFrames = true;
        log.push_back("built");
    });
    world.LoadSceneNow(1);
    world.Tick(kFrame);
    // "built" comes first because nothing wakes while the scene is being built. Awake and OnEnable
    // run as a pair for each object, but all Starts wait for the first tick and precede its
    // FixedUpdate. A has logFrames off, so only B shows the frame itself.
    const Log expected = {"built",   "A.Awake", "A.OnEnable",    "B.Awake",  "B.OnEnable",
                          "A.Start", "B.Start", "B.FixedUpdate", "B.Update", "B.LateUpdate"};
    EXPECT_EQ(log, expected);
}

TEST(Lifecycle, SwitchingASubtreeOffDisablesChildrenFirstAndOnWakesParentsFirst) {
    Log log;  // outlives the world, whose unload still logs
    World world;
    GameObject* a = nullptr;
    world.RegisterScene(1, "Test", [&](Scene& s) {
        a = s.CreateObject("A");
        GameObject* b = s.CreateObject("B", a);
        GameObject* c = s.CreateObject("C", b);
        c->SetActive(false);  // never active yet: wakes only when first switched on
        for (auto [go, id] : {std::pair{a, "A"}, {b, "B"}, {c, "C"}}) {
            auto* r = go->AddComponent<Recorder>();
            r->log = &log;
            r->id = id;
        }
    });
    world.LoadSceneNow(1);
    world.Tick(kFrame);
    log.clear();
    a->SetActive(false);
    EXPECT_EQ(log, (Log{"B.OnDisable", "A.OnDisable"}));
    log.clear();
    // This sets only C's own flag. C becomes active in the hierarchy when A is switched on, and
    // its delayed Awake runs then.
    a->transform.Find("B/C")->gameObject->SetActive(true);  // parent is off: nothing yet
    EXPECT_TRUE(log.empty());
    a->SetActive(true);
    EXPECT_EQ(log, (Log{"A.OnEnable", "B.OnEnable", "C.Awake", "C.OnEnable"}));
    log.clear();
    world.Tick(kFrame);
    // A and B were started in the first frame and are not started again; only C, awake for the
    // first time, still owes its Start.
    EXPECT_EQ(log, (Log{"C.Start"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndRunsChildrenFirst) {
    Log log;  // outlives the world, whose unload still logs
    World world;
    GameObject* a = nullptr;
    world.RegisterScene(1, "Test", [&](Scene& s) {
        a = s.CreateObject("A");
        GameObject* b = s.CreateObject("B", a);
        for (auto [go, id] : {std::pair{a, "A"}, {b, "B"}}) {
            auto* r = go->AddComponent<Recorder>();
            r->log = &log;
            r->id = id;
        }
    });
    world.LoadSceneNow(1);
    world.Tick(kFrame);
    log.clear();
    // The handle tells whether the object still exists. It stays valid after Destroy and turns
    // false once the tick has removed the object, when the raw pointer may no longer be used.
    const Handle<GameObject> handle(a);
    world.Destroy(a);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(handle);
    world.Tick(kFrame);
    // The whole subtree is disabled before any part of it is destroyed, so OnDestroy runs when
    // every object in it is already off.
    EXPECT_EQ(log, (Log{"B.OnDisable", "A.OnDisable", "B.OnDestroy", "A.OnDestroy"}));
    EXPECT_FALSE(handle);
    EXPECT_EQ(world.Find("A"), nullptr);
}

TEST(Lifecycle, ObjectsMarkedToSurviveOutliveASceneLoad) {
    Log log;  // outlives the world, whose unload still logs
    World world;
    world.RegisterScene(1, "One", [&](Scene& s) {
        GameObject* keep = s.CreateObject("Keep");
        s.world.DontDestroyOnLoad(keep);
        auto* r = s.CreateObject("Gone")->AddComponent<Recorder>();
        r->log = &log;
        r->id = "Gone";
    });
    world.RegisterScene(2, "Two", [](Scene& s) { s.CreateObject("New"); });
    int loaded = 0;
    // Subscribing before the first load lets the handler see both scenes. The address of loaded is
    // the key, and its value is the last build index reported.
    world.sceneLoaded.Subscribe(&loaded, [&](Scene& s) { loaded = s.buildIndex; });
    world.LoadSceneNow(1);
    EXPECT_EQ(loaded, 1);
    // Unlike LoadSceneNow, this only asks for the load; the tick below carries it out, unloading
    // "Gone" and leaving "Keep" in place.
    world.LoadScene(2);
    world.Tick(kFrame);
    EXPECT_EQ(loaded, 2);
    EXPECT_NE(world.Find("Keep"), nullptr);
    EXPECT_NE(world.Find("New"), nullptr);
    EXPECT_EQ(world.Find("Gone"), nullptr);
    EXPECT_EQ(log.back(), "Gone.OnDestroy");
}

// Objects switched off and on between frames (as a pool does from a trigger callback) keep
// the update order: those that stayed keep theirs, those switched on again come last.
TEST(Lifecycle, SwitchingObjectsOffAndOnBetweenFramesKeepsTheUpdateOrder) {
    Log log;
    World world;
    std::vector<GameObject*> objects;
    world.RegisterScene(1, "Test", [&](Scene& s) {
        for (const char* id : {"A", "B", "C", "D", "E"}) {
            GameObject* go = s.CreateObject(id);
            auto* r = go->AddComponent<Recorder>();
            r->log = &log;
            r->id = id;
            r->logFrames = true;
            objects.push_back(go);
        }
    });
    world.LoadSceneNow(1);
    world.Tick(kFrame);
    objects[1]->SetActive(false);
    objects[3]->SetActive(false);
    objects[1]->SetActive(true);
    // Drops the lines of the first frame and of the switching, leaving one frame to judge.
    log.clear();
    world.Tick(kFrame);
    // The leading dot in ".Update" keeps out FixedUpdate and LateUpdate, which end in the same
    // word.
    Log updates;
    for (const std::string& line : log)
        if (line.ends_with(".Update")) updates.push_back(line);
    // D stays off and is absent. C and E keep their places although B and D left gaps; filling a
    // gap with the last entry would have put E before C. B rejoins at the end.
    EXPECT_EQ(updates, (Log{"A.Update", "C.Update", "E.Update", "B.Update"}));
}

}  // namespace
}  // namespace sf
