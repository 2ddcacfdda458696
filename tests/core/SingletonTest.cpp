/*
 * Checks the life of a component that may exist only once across scenes. Asking through
 * Instance(world) returns the one already placed in the scene, or creates an object for it. When a
 * later scene brings a second copy, the first one stays and the newcomer's object goes, children
 * included. Each test owns its World, and the shared static pointer must be null again once that
 * world is gone, or the next test would start with a stale one.
 */
#include <gtest/gtest.h>

#include "core/Singleton.h"

namespace sf {
namespace {

struct LongLived : Singleton<LongLived> {
    int value = 0;
};

class SingletonTest : public ::testing::Test {
protected:
    // Runs after the test body has ended and its local World has been destroyed, so the pointer
    // must have been cleared by that destruction.
    void TearDown() override { EXPECT_EQ(LongLived::instance, nullptr) << "instance not cleared"; }
};

TEST_F(SingletonTest, AskingBeforeAnyExistsCreatesAnObjectNamedAfterTheClass) {
    World world;
    world.RegisterScene(0, "Empty", [](Scene&) {});
    world.LoadSceneNow(0);
    LongLived* a = LongLived::Instance(world);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject->name, "LongLived");
    EXPECT_EQ(LongLived::Instance(world), a);
}

TEST_F(SingletonTest, AskingFindsOneAlreadyPlacedInTheScene) {
    World world;
    LongLived* placed = nullptr;
    world.RegisterScene(0, "Start", [&](Scene& s) {
        placed = s.CreateObject("Placed")->AddComponent<LongLived>();
    });
    world.LoadSceneNow(0);
    EXPECT_EQ(LongLived::Instance(world), placed);
}

TEST_F(SingletonTest, ALaterSceneWithASecondCopyLosesTheNewcomersWholeObject) {
    World world;
    world.RegisterScene(0, "Start", [](Scene& s) {
        s.CreateObject("First")->AddComponent<LongLived>()->value = 1;
    });
    world.RegisterScene(1, "Area", [](Scene& s) {
        GameObject* dup = s.CreateObject("Second");
        // The values 1 and 2 tell the copies apart, so the check below shows which of them
        // survived.
        dup->AddComponent<LongLived>()->value = 2;
        s.CreateObject("Child", dup);
    });
    world.LoadSceneNow(0);
    world.LoadScene(1);
    world.Tick(kTicksPerSecond / 60);  // load happens at the end of this frame
    world.Tick(kTicksPerSecond / 60);  // the duplicate's destruction at the end of this one
    ASSERT_NE(LongLived::instance, nullptr);
    EXPECT_EQ(LongLived::instance->value, 1);
    EXPECT_NE(world.Find("First"), nullptr);
    EXPECT_EQ(world.Find("Second"), nullptr);
    EXPECT_EQ(world.Find("Child"), nullptr);
}

}  // namespace
}  // namespace sf
