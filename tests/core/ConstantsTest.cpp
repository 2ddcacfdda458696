// Storage key composition and the shared attention pulse, on fixed 0.01 s frames.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Constants.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace sf {
namespace {

constexpr int64_t kFrame = kTicksPerSecond / 100;  // 0.01 s: the pulse's times fall on frames

TEST(Constants, APerAreaKeyIsTheStemFollowedByTheAreaNumber) {
    EXPECT_EQ(Constants::AreaKey(Constants::price, 2), "price2");
    EXPECT_EQ(Constants::AreaKey(Constants::appled, 3), "appled3");
}

// Steps a World in hundredths of a second so that a pulse can be sampled at exact moments.
class EnticingAnimationTest : public ::testing::Test {
protected:
    void Run(double seconds) {
        // Rounding matters: 0.85 - 0.75 times 100 comes out just below 10, and cutting it off
        // would lose a frame.
        const long frames = std::lround(seconds * 100);
        for (long i = 0; i < frames; ++i) world.Tick(kFrame);
    }
    float ScaleOf(const GameObject* g) const { return g->transform.LocalScale().x; }

    World world;
    // Declared after world because its initialiser uses it. Tweens are found by this name.
    GameObject* button = world.CreateObject("PlayerUpdateButton");
};

struct PulseSample {
    double at;  // seconds since the sequence began
    float scale;
};

TEST_F(EnticingAnimationTest, APulseCycleIsARestThenTwoSwellsAndItRepeats) {
    Constants::EnticingAnimation(button, 1.0f, 0.0f);
    world.Tick(kFrame);  // the delayed call of no wait fires and builds the sequence
    EXPECT_TRUE(world.Tweens().IsTweening(button->name));
    const float up = 1.05f;
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75 of the way, so the scale is 1.0375.
    const float rising = 1.0f + 0.05f * 0.75f;  // half way with the default OutQuad
    // One cycle lasts 1.55 s: 0.75 s of rest, then twice 0.2 s up and 0.2 s down. So 2.40 is 0.85
    // s into the second cycle, and 16.45 is 0.95 s after ten full cycles at 15.5.
    const PulseSample samples[] = {
        {0.40, 1.0f}, {0.75, 1.0f}, {0.85, rising}, {0.95, up},     {1.15, 1.0f},
        {1.35, up},   {1.55, 1.0f}, {2.10, 1.0f},   {2.40, rising}, {2.50, up},
        {3.10, 1.0f}, {15.5, 1.0f}, {16.45, up},
    };
    double now = 0;
    for (const PulseSample& s : samples) {
        SCOPED_TRACE(s.at);
        // Only the time since the last sample is run, as the samples are counted from the start of
        // the sequence.
        Run(s.at - now);
        now = s.at;
        EXPECT_NEAR(ScaleOf(button), s.scale, 1e-4f);
        EXPECT_EQ(button->transform.LocalScale().y, button->transform.LocalScale().x);
    }
    EXPECT_TRUE(world.Tweens().IsTweening(button->name));
}

TEST_F(EnticingAnimationTest, ThePulseSwellsAroundTheGivenRestingScaleAfterTheStartDelay) {
    button->transform.SetLocalScale(Vector3(2.0f));
    world.time.timeScale = 0.5f;  // the wait is real time; the pulse itself game time
    Constants::EnticingAnimation(button, 2.0f, 0.5f);
    Run(0.49);
    // The wait itself is already registered under the object's name, before any scale changes.
    EXPECT_TRUE(world.Tweens().IsTweening(button->name));
    EXPECT_EQ(ScaleOf(button), 2.0f);
    Run(0.01);  // the wait ends; the pulse plays from the next frame at half speed
    // The first peak is at 0.95 s of game time, which takes 1.9 s at half speed. The swell is 5
    // percent of the resting scale: 2.0 * 1.05 = 2.1.
    Run(0.95 * 2);
    EXPECT_NEAR(ScaleOf(button), 2.1f, 1e-4f);
}

TEST_F(EnticingAnimationTest, KillingTheNameStopsThePulseOfEveryObjectCalledSo) {
    GameObject* twin = world.CreateObject("PlayerUpdateButton");
    Constants::EnticingAnimation(button, 1.0f, 0.0f);
    Constants::EnticingAnimation(twin, 1.0f, 0.0f);
    world.Tick(kFrame);
    Run(0.85);
    EXPECT_GT(ScaleOf(button), 1.0f);
    EXPECT_GT(ScaleOf(twin), 1.0f);
    // One sequence per object, both under the same name, so a single call ends two.
    EXPECT_EQ(world.Tweens().Kill("PlayerUpdateButton"), 2);
    EXPECT_FALSE(world.Tweens().IsTweening("PlayerUpdateButton"));
    const float frozen = ScaleOf(button);
    Run(2.0);
    // A kill leaves the scale where it was and does not put it back to rest. The twin started on
    // the same frame, so it stops at the same value.
    EXPECT_EQ(ScaleOf(button), frozen);
    EXPECT_EQ(ScaleOf(twin), frozen);
}

TEST_F(EnticingAnimationTest, AKillDuringTheStartDelayMeansNoPulseEverStarts) {
    Constants::EnticingAnimation(button, 1.0f, 0.5f);
    Run(0.2);
    // The one tween killed is the delayed call that would have built the sequence.
    EXPECT_EQ(world.Tweens().Kill(button->name), 1);
    Run(3.0);
    EXPECT_EQ(world.Tweens().ActiveCount(), 0u);
    EXPECT_EQ(ScaleOf(button), 1.0f);
}

TEST_F(EnticingAnimationTest, ThePulseEndsQuietlyWithItsObject) {
    GameObject* waiting = world.CreateObject("RushButton");
    Constants::EnticingAnimation(button, 1.0f, 0.0f);
    Constants::EnticingAnimation(waiting, 1.0f, 1.0f);
    // At 0.9 s one pulse is under way and the other is still waiting, so destroying both covers
    // each stage.
    Run(0.9);
    world.Destroy(button);
    world.Destroy(waiting);
    // Runs past the 1.0 s at which the waiting call would have fired on a destroyed object.
    Run(0.5);
    EXPECT_EQ(world.Tweens().ActiveCount(), 0u);
}

TEST_F(EnticingAnimationTest, NoObjectLogsALineAndDoesNothing) {
    ScopedLogCapture log;
    Constants::EnticingAnimation(nullptr, 1.0f, 0.0f);
    EXPECT_TRUE(log.Contains("constants: EnticingAnimation needs an object"));
    EXPECT_EQ(world.Tweens().ActiveCount(), 0u);
}

}  // namespace
}  // namespace sf
