/*
 * Checks how a world builds, finds, wakes, switches and destroys objects and their components, and
 * how it writes them out as JSON. The fixture loads a small shop with one active shelf, one
 * switched-off shelf and a marker object. Counter adds up the callbacks it receives, so a test
 * acts on the world, ticks it if needed, and compares the counts; Marker carries fields of several
 * types for the dump.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Inspector.h"
#include "platform/SceneDump.h"
#include "platform/World.h"

namespace sf {
namespace {

constexpr int64_t kFrame = kTicksPerSecond / 50;

struct Counter : Component {
    int awake = 0, enable = 0, disable = 0, start = 0, updates = 0, pauses = 0, resumes = 0,
        quits = 0;
    int designerValue = 0;
    // Stays -1 until Awake copies designerValue, so it shows which value was set by the time Awake
    // ran.
    int valueSeenAtAwake = -1;
    void Awake() override {
        ++awake;
        valueSeenAtAwake = designerValue;
    }
    void OnEnable() override { ++enable; }
    void OnDisable() override { ++disable; }
    void Start() override { ++start; }
    void Update() override { ++updates; }
    // The conditional yields the chosen counter itself, so the increment lands in pauses or in
    // resumes.
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
    void OnApplicationQuit() override { ++quits; }
    void Inspect(Inspector& v) override {
        v.Field("designerValue", designerValue);
        v.Field("updates", updates);
    }
};

// The defaults here are the values the dump test expects to read back, so change both together.
struct Marker : Component {
    float speed = 2.5f;
    bool flag = true;
    std::string label = "hello";
    Vector3 offset{1, 2, 3};
    Counter* counter = nullptr;
    std::vector<int> ladder{10, 20};
    void Inspect(Inspector& v) override {
        v.Field("speed", speed);
        v.Field("flag", flag);
        v.Field("label", label);
        v.Field("offset", offset);
        v.Field("counter", counter);
        v.Field("ladder", ladder);
    }
};

class SceneObjects : public ::testing::Test {
protected:
    void SetUp() override {
        world.RegisterScene(1, "Shop", [this](Scene& s) {
            GameObject* shelves = s.CreateObject("Shelves");
            apple = s.CreateObject("AppleShelf", shelves);
            apple->tag = "shelf";
            apple->layer = 6;
            appleCounter = apple->AddComponent<Counter>();
            appleCounter->designerValue = 7;
            GameObject* milk = s.CreateObject("MilkShelf", shelves);
            milk->tag = "shelf";
            // Switched off while the scene is being built, so this shelf and its Counter are what
            // the default searches have to pass over.
            milk->SetActive(false);
            milk->AddComponent<Counter>();
            auto* m = s.CreateObject("Marker")->AddComponent<Marker>();
            m->counter = appleCounter;
        });
        world.LoadSceneNow(1);
    }
    World world;
    GameObject* apple = nullptr;
    Counter* appleCounter = nullptr;
};

TEST_F(SceneObjects, BuildersSetFieldsBeforeAwakeSeesThem) {
    EXPECT_EQ(appleCounter->valueSeenAtAwake, 7);
}

TEST_F(SceneObjects, FindsByClassNamePathAndTagAmongActiveObjectsUnlessAsked) {
    EXPECT_EQ(world.FindObjectOfType<Counter>(), appleCounter);
    std::vector<Counter*> active, all;
    world.FindObjectsOfType(active);
    // With true the search takes in switched-off objects too, which adds the milk shelf's Counter
    // and makes 2.
    world.FindObjectsOfType(all, true);
    EXPECT_EQ(active.size(), 1u);
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(world.Find("AppleShelf"), apple);
    EXPECT_EQ(world.Find("Shelves/AppleShelf"), apple);
    EXPECT_EQ(world.Find("MilkShelf"), nullptr);  // switched off
    // The scene's own Find does reach switched-off objects, unlike the world's Find above.
    EXPECT_EQ(world.ActiveScene()->Find("Shelves/MilkShelf")->name, "MilkShelf");
    std::vector<GameObject*> tagged;
    world.FindGameObjectsWithTag("shelf", tagged);
    EXPECT_EQ(tagged.size(), 1u);
    EXPECT_EQ(world.FindWithTag("shelf"), apple);
    EXPECT_EQ(apple->Path(), "Shelves/AppleShelf");
}

TEST_F(SceneObjects, APrefabCopyWakesOnlyAfterItIsBuiltAndStartsNextFrame) {
    // The function fills in a root that is not awake yet, so the 3 set after AddComponent is
    // already there when Awake looks.
    const Prefab customer{"Customer", [](GameObject& root) {
                              auto* c = root.AddComponent<Counter>();
                              c->designerValue = 3;
                              root.GetWorld().CreateObject("Bag", &root)->AddComponent<Counter>();
                          }};
    GameObject* a = world.Instantiate(customer, apple);
    GameObject* b = world.Instantiate(customer);
    ASSERT_NE(a, b);
    auto* ca = a->GetComponent<Counter>();
    EXPECT_EQ(ca->valueSeenAtAwake, 3);
    EXPECT_EQ(ca->enable, 1);
    // Awake and OnEnable ran inside Instantiate; Start waits for the next tick, where it is
    // followed by the first Update.
    EXPECT_EQ(ca->start, 0);
    // The search begins at the object itself: Bag also has a Counter, yet the root's own is
    // returned. The search through the parents further down begins there too.
    EXPECT_EQ(a->GetComponentInChildren<Counter>(), ca);
    EXPECT_EQ(a->transform.Find("Bag")->gameObject->GetComponent<Counter>()->awake, 1);
    world.Tick(kFrame);
    EXPECT_EQ(ca->start, 1);
    EXPECT_EQ(ca->updates, 1);
    EXPECT_EQ(a->GetComponentInParent<Counter>(), ca);
}

TEST_F(SceneObjects, ADisabledComponentGetsNoFramesAndItsObjectStaysOn) {
    world.Tick(kFrame);
    appleCounter->SetEnabled(false);
    world.Tick(kFrame);
    // The one update is from the tick before the switch; the tick while disabled added none.
    EXPECT_EQ(appleCounter->updates, 1);
    EXPECT_EQ(appleCounter->disable, 1);
    EXPECT_TRUE(apple->ActiveInHierarchy());
    appleCounter->SetEnabled(true);
    world.Tick(kFrame);
    EXPECT_EQ(appleCounter->updates, 2);
    EXPECT_EQ(appleCounter->enable, 2);
    // Switching a component on again repeats OnEnable but not Start.
    EXPECT_EQ(appleCounter->start, 1);
}

TEST_F(SceneObjects, DestroyingAComponentLeavesItsObject) {
    world.Destroy(appleCounter);
    // The checks come after a tick, so the test does not rely on the removal being finished inside
    // Destroy.
    world.Tick(kFrame);
    EXPECT_EQ(apple->GetComponent<Counter>(), nullptr);
    EXPECT_EQ(world.Find("AppleShelf"), apple);
}

TEST_F(SceneObjects, PauseResumeAndQuitReachAwakeComponentsOfActiveObjects) {
    world.SendApplicationPause(true);
    world.SendApplicationPause(false);
    world.SendApplicationQuit();
    EXPECT_EQ(appleCounter->pauses, 1);
    EXPECT_EQ(appleCounter->resumes, 1);
    EXPECT_EQ(appleCounter->quits, 1);
}

TEST_F(SceneObjects, ReparentingKeepsTheWorldPlaceAndFollowsTheNewParentsActiveState) {
    GameObject* milk = world.ActiveScene()->Find("Shelves/MilkShelf");
    apple->transform.SetPosition({4, 0, 2});
    milk->transform.SetPosition({10, 0, 0});
    apple->transform.SetParent(&milk->transform);
    EXPECT_FALSE(apple->ActiveInHierarchy());
    // Moving under a switched-off parent disables the component at once, without a tick.
    EXPECT_EQ(appleCounter->disable, 1);
    EXPECT_NEAR(apple->transform.Position().x, 4.0f, 1e-5f);
    // The world x stays 4 under a parent at x 10, so the local x becomes 4 - 10 = -6.
    EXPECT_NEAR(apple->transform.LocalPosition().x, -6.0f, 1e-5f);
    milk->SetActive(true);
    EXPECT_TRUE(apple->ActiveInHierarchy());
    // The first OnEnable came with the scene load, the second from switching on the new parent;
    // apple's own switch was never touched.
    EXPECT_EQ(appleCounter->enable, 2);
}

TEST_F(SceneObjects, TheDumpListsObjectsAndComponentFields) {
    world.Tick(kFrame);
    const nlohmann::json dump = DumpScene(world);
    EXPECT_EQ(dump["scene"], "Shop");
    // These point into dump rather than at copies, which holds because the loop takes its elements
    // by reference and dump outlives them.
    const nlohmann::json* marker = nullptr;
    const nlohmann::json* milk = nullptr;
    for (const auto& o : dump["objects"]) {
        if (o["path"] == "Marker") marker = &o;
        if (o["path"] == "Shelves/MilkShelf") milk = &o;
    }
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(milk, nullptr);
    EXPECT_EQ((*milk)["active"], false);
    const auto& fields = (*marker)["components"][0]["fields"];
    EXPECT_EQ((*marker)["components"][0]["class"], "Marker");
    EXPECT_DOUBLE_EQ(fields["speed"].get<double>(), 2.5);
    EXPECT_EQ(fields["flag"], true);
    EXPECT_EQ(fields["label"], "hello");
    EXPECT_EQ(fields["offset"], nlohmann::json::array({1.0, 2.0, 3.0}));
    // A pointer to a component is written as the path of the object that carries it.
    EXPECT_EQ(fields["counter"], "Shelves/AppleShelf");
    EXPECT_EQ(fields["ladder"], nlohmann::json::array({10, 20}));
}

}  // namespace
}  // namespace sf
