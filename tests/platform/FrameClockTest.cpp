#include <gtest/gtest.h>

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
        FrameClock clock;
        int steps = 0;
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

}  // namespace
}  // namespace sf
