/*
 * Runs coroutines on a component inside a small world and checks when they resume and what ends
 * them. The fixture's scene holds one object with a bare component; a test starts a routine on it,
 * moves the world on in fixed ticks, and reads what the routine wrote through pointers to the
 * test's own locals. No clock is involved: time passes just as far as the ticks handed to the
 * world, so waits can be checked to the exact frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/World.h"

namespace sf {
namespace {

constexpr int64_t kStep = kTicksPerSecond / 50;  // one physics step per frame

struct Runner : Component {};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The builder runs during LoadSceneNow, and that is what fills owner and runner; both are
        // null until then.
        world.RegisterScene(1, "Test", [this](Scene& s) {
            owner = s.CreateObject("Owner");
            runner = owner->AddComponent<Runner>();
        });
        world.LoadSceneNow(1);
    }
    void Frames(int n, int64_t ticks = kStep) {
        for (int i = 0; i < n; ++i) world.Tick(ticks);
    }
    World world;
    GameObject* owner = nullptr;
    Runner* runner = nullptr;
};

// Counts before it waits, so the start gives 1 and each resume one more. The loop has no exit, so
// the routine ends only when the world stops it.
Routine CountFrames(int* count) {
    while (true) {
        ++*count;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, RunsAtOnceUntilItsFirstWaitThenOncePerFrame) {
    int count = 0;
    runner->StartRoutine(CountFrames(&count));
    EXPECT_EQ(count, 1);
    Frames(3);
    EXPECT_EQ(count, 4);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsSwitchedOffAndDoesNotComeBack) {
    int count = 0;
    const RoutineHandle h = runner->StartRoutine(CountFrames(&count));
    Frames(2);
    owner->SetActive(false);
    // Checked before any tick: the routine is already gone when SetActive returns.
    EXPECT_FALSE(world.Routines().IsRunning(h));
    Frames(3);
    owner->SetActive(true);
    Frames(3);
    // 1 from the start and 2 from the first frames; the 3 frames while off and the 3 after
    // switching on again add nothing.
    EXPECT_EQ(count, 3);
}

TEST_F(RoutineTest, CannotStartOnASwitchedOffObject) {
    owner->SetActive(false);
    int count = 0;
    ScopedLogCapture capture;
    const RoutineHandle h = runner->StartRoutine(CountFrames(&count));
    EXPECT_TRUE(h.IsNull());
    // A refused start does not even run the body up to its first wait.
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(capture.Contains("switched off"));
}

// The wait is in game time but the result is noted in unscaled time, so it can be compared with
// WaitReal on one clock.
Routine WaitGame(double* at, World* w, float s) {
    co_await WaitForSeconds{s};
    *at = w->time.unscaledTime;
}
Routine WaitReal(double* at, World* w, float s) {
    co_await WaitForSecondsRealtime{s};
    *at = w->time.unscaledTime;
}

struct ScaleCase {
    float timeScale;
    double gameWaitEndsAt;  // real seconds; < 0: never within the run
};

class TimeScaleTest : public RoutineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScaleTest, GameWaitsFollowTheScaleAndRealWaitsDoNot) {
    world.time.timeScale = GetParam().timeScale;
    // -1 marks a wait that has not ended, which the test below tells apart by its sign.
    double game = -1, real = -1;
    runner->StartRoutine(WaitGame(&game, &world, 1.0f));
    runner->StartRoutine(WaitReal(&real, &world, 1.0f));
    Frames(150);  // 3 s of real time
    EXPECT_NEAR(real, 1.0, 1e-9);
    if (GetParam().gameWaitEndsAt < 0)
        EXPECT_LT(game, 0);
    else
        EXPECT_NEAR(game, GetParam().gameWaitEndsAt, 1e-9);
}

// A wait of one game second takes 1 / scale real seconds: 2.0 at scale 0.5 and 0.5 at scale 2. At
// scale 0 game time stands still and the wait must not end.
INSTANTIATE_TEST_SUITE_P(Scales, TimeScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 1.0}, ScaleCase{0.5f, 2.0},
                                           ScaleCase{2.0f, 0.5}, ScaleCase{0.0f, -1}));

TEST_F(RoutineTest, ATimeScaleOutOfRangeIsClampedAndNaNKeepsTheLastOneWithALine) {
    struct Case {
        float set;
        float used;
        bool logged;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The order matters: the NaN row expects 2.0 because the row before it set that. The other bad
    // values go to the nearer bound, infinity included.
    const Case cases[] = {{2.0f, 2.0f, false},
                          {nan, 2.0f, true},
                          {1e20f, kMaxTimeScale, true},
                          {-3.0f, 0.0f, true},
                          {std::numeric_limits<float>::infinity(), kMaxTimeScale, true}};
    for (const Case& c : cases) {
        ScopedLogCapture log;
        world.time.timeScale = c.set;
        Frames(1);
        // The tick writes the corrected value back into the field itself, so later readers see the
        // value in use.
        EXPECT_EQ(world.time.timeScale, c.used) << c.set;
        EXPECT_EQ(log.Contains("time scale"), c.logged) << c.set;
        EXPECT_TRUE(std::isfinite(world.time.time));
    }
}

Routine Phases(std::vector<std::string>* log) {
    log->push_back("start");
    co_await NextPhysicsStep{};
    log->push_back("physics");
    co_await EndOfFrame{};
    log->push_back("end of frame");
    co_await NextFrame{};
    log->push_back("next frame");
}

struct PhaseLogger : Component {
    std::vector<std::string>* log = nullptr;
    void FixedUpdate() override { log->push_back("FixedUpdate"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
};

TEST_F(RoutineTest, PhysicsAndEndOfFrameWaitsResumeInTheirPhases) {
    std::vector<std::string> log;
    auto* logger = owner->AddComponent<PhaseLogger>();
    // Must be set before the first tick, since both callbacks use the pointer unchecked.
    logger->log = &log;
    runner->StartRoutine(Phases(&log));
    Frames(2);
    // "start" comes before any tick. Frame one gives FixedUpdate, physics, LateUpdate, end of
    // frame; frame two gives FixedUpdate, next frame, LateUpdate. So NextFrame resumes between the
    // physics step and LateUpdate.
    const std::vector<std::string> expected = {"start",      "FixedUpdate",  "physics",
                                               "LateUpdate", "end of frame", "FixedUpdate",
                                               "next frame", "LateUpdate"};
    EXPECT_EQ(log, expected);
}

Routine UntilFlag(bool* flag, int* done) {
    // Captures the pointer, not the value, so the check sees the flag change later.
    co_await WaitUntil{[flag] { return *flag; }};
    ++*done;
}

TEST_F(RoutineTest, AConditionIsCheckedOnceAFrame) {
    bool flag = false;
    int done = 0;
    runner->StartRoutine(UntilFlag(&flag, &done));
    Frames(5);
    EXPECT_EQ(done, 0);
    flag = true;
    Frames(1);
    EXPECT_EQ(done, 1);
}

Routine Child(std::vector<int>* log) {
    log->push_back(2);
    co_await WaitForSeconds{0.1f};
    log->push_back(3);
}
Routine Parent(std::vector<int>* log) {
    log->push_back(1);
    co_await Child(log);
    log->push_back(4);
}

TEST_F(RoutineTest, ARoutineCanAwaitAnotherAndContinuesWhenItEnds) {
    std::vector<int> log;
    runner->StartRoutine(Parent(&log));
    // The child runs up to its own first wait within the parent's start, so 2 is there before any
    // frame.
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    Frames(10);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

struct SelfStopper : Component {
    int after = 0;
    Routine Run() {
        gameObject->SetActive(false);  // stops this very routine while it runs
        // Still reached: being stopped does not cut the routine off in mid-step, it is just not
        // resumed after its next wait.
        ++after;
        co_await NextFrame{};
        ++after;
    }
};

TEST_F(RoutineTest, SwitchingItsOwnObjectOffFromInsideEndsItSafely) {
    auto* s = owner->AddComponent<SelfStopper>();
    s->StartRoutine(s->Run());
    Frames(3);
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutines) {
    int count = 0;
    runner->StartRoutine(CountFrames(&count));
    world.Destroy(owner);
    Frames(3);
    EXPECT_EQ(count, 2);  // the frame of the destroy still ran it
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

}  // namespace
}  // namespace sf
