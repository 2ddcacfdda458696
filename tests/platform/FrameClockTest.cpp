/*
 * Checks how FrameClock turns real frame time into whole physics steps, carrying the remainder
 * from frame to frame. Advance cuts a long frame, applies the time scale and then limits the
 * steps, and the tests take these stages one by one. Time is counted in integer ticks, so the
 * expected totals are exact.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/FrameClock.h"

namespace sf {
namespace {

struct ClockCase {
    const char* name;
    int framesPerSecond;
    float timeScale;
    int seconds;
    int expectedSteps;
};

TEST(FrameClock, CountsWholePhysicsStepsWithoutDrift) {
    const ClockCase cases[] = {
        {"60 fps", 60, 1.0f, 1000, 50000},      {"144 fps", 144, 1.0f, 1000, 50000},
        {"30 fps", 30, 1.0f, 1000, 50000},      {"half speed", 60, 0.5f, 1000, 25000},
        {"triple speed", 60, 3.0f, 100, 15000}, {"paused", 60, 0.0f, 10, 0},
    };
    for (const ClockCase& c : cases) {
        // A fresh clock for each case keeps the remainder of one from adding a step to the next.
        FrameClock clock;
        int steps = 0;
        // Steps are game seconds times 50: half speed gives 1000 * 0.5 * 50 = 25000. The sum must
        // come out exact, since a shortfall of one tick could cost the last step.
        for (int i = 0; i < c.framesPerSecond * c.seconds; ++i)
            steps += clock.Advance(kTicksPerSecond / c.framesPerSecond, c.timeScale).physicsSteps;
        EXPECT_EQ(steps, c.expectedSteps) << c.name;
    }
}

TEST(FrameClock, CutsALongStallToTheLongestFrame) {
    FrameClock clock;
    const FrameAdvance a = clock.Advance(kTicksPerSecond * 10, 1.0f);
    EXPECT_EQ(a.realTicks, clock.maxFrameTicks);
    EXPECT_EQ(a.physicsSteps, static_cast<int>(clock.maxFrameTicks / kPhysicsStepTicks));
}

TEST(FrameClock, ClampsTheTimeScaleAndCapsTheStepsOfOneFrame) {
    struct ScaleCase {
        const char* name;
        float timeScale;
        int expectedSteps;  // in one 1/60 s frame
        bool drops;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The largest scale is 100, so a sixtieth of a second becomes 1.667 game seconds, or 83.3
    // steps of 0.02 s, and 83 whole ones run. NaN and negative scales count as 0.
    const ScaleCase cases[] = {
        {"the largest scale", kMaxTimeScale, 83, false},  // 1.67 game seconds
        {"above it", 1e12f, 83, false},
        {"infinite", inf, 83, false},
        {"NaN", std::numeric_limits<float>::quiet_NaN(), 0, false},
        {"negative", -inf, 0, false},
    };
    for (const ScaleCase& c : cases) {
        FrameClock clock;
        const FrameAdvance a = clock.Advance(kTicksPerSecond / 60, c.timeScale);
        EXPECT_EQ(a.physicsSteps, c.expectedSteps) << c.name;
        EXPECT_EQ(a.droppedTicks > 0, c.drops) << c.name;
        EXPECT_GE(a.gameTicks, 0) << c.name;
    }
}

TEST(FrameClock, SecondsBeyondAnyRangeBecomeTicksWithoutOverflow) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(SecondsToTicks(std::numeric_limits<double>::quiet_NaN()), 0);
    // Converting an out-of-range double to an integer is undefined in C++, so the function has to
    // saturate first; 1e300 and infinity end at the same limit.
    EXPECT_GT(SecondsToTicks(inf), 0);
    EXPECT_LT(SecondsToTicks(-inf), 0);
    EXPECT_EQ(SecondsToTicks(1e300), SecondsToTicks(inf));
    EXPECT_EQ(SecondsToTicks(0.02), kPhysicsStepTicks);
    FrameClock clock;
    EXPECT_EQ(clock.Advance(SecondsToTicks(inf), 1.0f).realTicks, clock.maxFrameTicks);
}

TEST(FrameClock, DropsAndCountsWhatTheStepCapLeaves) {
    FrameClock clock;
    // The cap lies far below the demand: 33.3 game seconds would need over 1600 steps.
    clock.maxPhysicsSteps = 10;
    // A stalled frame at the largest scale: a third of a second times a hundred.
    const FrameAdvance a = clock.Advance(kTicksPerSecond, kMaxTimeScale);
    EXPECT_EQ(a.physicsSteps, 10);
    EXPECT_GT(a.droppedTicks, 0);
    // Game time that passed and time that was dropped must together make up the whole scaled
    // frame.
    EXPECT_EQ(a.gameTicks + a.droppedTicks, clock.maxFrameTicks * 100);
    // Nothing is owed: the next ordinary frame runs its own steps only.
    EXPECT_EQ(clock.Advance(kTicksPerSecond / 50, 1.0f).physicsSteps, 1);
    // The clock's total equals the first frame's share, as the second frame dropped nothing. Game
    // time likewise leaves out the dropped part.
    EXPECT_EQ(clock.DroppedTicks(), a.droppedTicks);
    EXPECT_EQ(clock.GameTicks(), a.gameTicks + kTicksPerSecond / 50);
}

}  // namespace
}  // namespace sf
