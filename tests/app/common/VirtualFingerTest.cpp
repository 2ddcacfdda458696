#include <gtest/gtest.h>

#include "app/common/VirtualFinger.h"

namespace sf {
namespace {

TEST(VirtualFinger, KeysGiveUnitDirectionsAndTheStickItsTiltPastTheDeadZone) {
    struct Case {
        const char* name;
        DirectionInput in;
        Vector2 want;
    };
    const float d = 0.70710678f;
    const Case cases[] = {
        {"nothing", {}, {0, 0}},
        {"up (W)", {false, false, true, false, {}}, {0, 1}},
        {"down and left", {true, false, false, true, {}}, {-d, -d}},
        {"left and right cancel", {true, true, false, false, {}}, {0, 0}},
        {"a resting stick", {false, false, false, false, {0.1f, -0.15f}}, {0, 0}},
        {"the stick fully right", {false, false, false, false, {1, 0}}, {1, 0}},
        {"the stick halfway up", {false, false, false, false, {0, 0.6f}}, {0, 0.5f}},
        {"a tilted stick wins over keys", {true, false, false, false, {0, -1}}, {0, -1}},
    };
    VirtualFinger f;
    for (const Case& c : cases) {
        const Vector2 got = f.Direction(c.in);
        EXPECT_NEAR(got.x, c.want.x, 1e-5f) << c.name;
        EXPECT_NEAR(got.y, c.want.y, 1e-5f) << c.name;
    }
}

class VirtualFingerPath : public ::testing::Test {
protected:
    std::vector<PointerEvent> Step(Vector2 dir, bool mouse = false) {
        std::vector<PointerEvent> out;
        finger.Update(dir, mouse, screen, steps, out);
        ++steps;  // one physics step a frame
        return out;
    }
    VirtualFinger finger;
    Screen screen{720, 1280};
    uint64_t steps = 100;
};

TEST_F(VirtualFingerPath, AHeldDirectionPressesAtTheAnchorThenMovesOutAndLiftsOnRelease) {
    const Vector2 anchor(360, 384);  // half across, 30 % up
    const float reach = 80;          // a ninth of the shorter side
    auto e = Step({0, 1});
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].phase, PointerPhase::Down);
    EXPECT_EQ(e[0].position, anchor);
    EXPECT_EQ(e[0].pointerId, 0);
    e = Step({0, 1});
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].phase, PointerPhase::Move);
    EXPECT_EQ(e[0].position, anchor + Vector2(0, reach));
    EXPECT_TRUE(Step({0, 1}).empty()) << "held still: nothing new";
    e = Step({1, 0});
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].position, anchor + Vector2(reach, 0));
    e = Step({0, 0});
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].phase, PointerPhase::Up);
    EXPECT_EQ(e[0].position, anchor + Vector2(reach, 0));
    EXPECT_TRUE(Step({0, 0}).empty());
}

TEST_F(VirtualFingerPath, TheFingerWaitsAtTheAnchorUntilAPhysicsStepHasSeenThePress) {
    std::vector<PointerEvent> out;
    finger.Update({0, 1}, false, screen, steps, out);
    finger.Update({0, 1}, false, screen, steps, out);  // a frame without a physics step
    ASSERT_EQ(out.size(), 1u);
    finger.Update({0, 1}, false, screen, steps + 1, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].phase, PointerPhase::Move);
}

TEST_F(VirtualFingerPath, TheMouseTakesOverAndNoFingerIsMadeWhileItIsDown) {
    Step({0, 1});
    Step({0, 1});
    auto e = Step({0, 1}, true);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].phase, PointerPhase::Up);
    EXPECT_FALSE(finger.IsDown());
    EXPECT_TRUE(Step({0, 1}, true).empty());
    e = Step({0, 1});  // the mouse is up again and the key still held
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].phase, PointerPhase::Down);
}

TEST_F(VirtualFingerPath, TheAnchorAndReachFollowTheScreen) {
    screen = {1080, 1920};
    auto e = Step({-1, 0});
    e = Step({-1, 0});
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].position, Vector2(540 - 120, 576));
}

}  // namespace
}  // namespace sf
