/*
 * Checks an animator's named parameters, its footstep event and its scene dump on one object in a
 * World. The parameter tests set and read values directly, while the footstep tests let
 * World::Tick drive the chain: "speed" is turned into a walk phase, and the phase raises
 * onFootstep. Every tick is a fiftieth of a second, so the expected number of steps follows from
 * frames, speeds and stride frequency.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/SceneDump.h"
#include "platform/World.h"

namespace sf {
namespace {

// This equals one physics step, so a tick of kFrame at normal time scale runs FixedUpdate once and
// the walker's speed is written once per frame.
constexpr int64_t kFrame = kTicksPerSecond / 50;

// Holds the walk parameter as a walker's controller does every physics step.
class Walker : public Component {
public:
    // Must be set before the first tick, because FixedUpdate uses it without a null check.
    Animator* anim = nullptr;
    float walkSpeed = 0;
    void FixedUpdate() override { anim->SetFloat("speed", walkSpeed); }
};

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        world.RegisterScene(1, "Test", [](Scene&) {});
        world.LoadSceneNow(1);
        figure = world.CreateObject("Figure");
        anim = figure->AddComponent<Animator>();
    }
    World world;
    GameObject* figure = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, ParametersReadBackWhatWasSetAndUnsetOnesReadAsZero) {
    EXPECT_EQ(anim->GetFloat("speed"), 0.0f);
    EXPECT_FALSE(anim->GetBool("isCarrying"));
    EXPECT_FALSE(anim->HasParameter("speed"));
    anim->SetFloat("speed", 3.5f);
    anim->SetBool("isCarrying", true);
    EXPECT_EQ(anim->GetFloat("speed"), 3.5f);
    EXPECT_TRUE(anim->GetBool("isCarrying"));
    EXPECT_TRUE(anim->HasParameter("speed"));
    anim->SetBool("isCarrying", false);
    EXPECT_FALSE(anim->GetBool("isCarrying"));
}

TEST_F(AnimatorTest, AnIdLookedUpOnceNamesTheSameParameterAsItsName) {
    // The id does not depend on an Animator instance, so one static lookup serves every animator.
    // The hash is case-sensitive: "Speed" gives another id.
    static const int kWalkSpeed = Animator::StringToHash("speed");
    anim->SetFloat(kWalkSpeed, 2.0f);
    EXPECT_EQ(anim->GetFloat("speed"), 2.0f);
    anim->SetFloat("speed", 4.0f);
    EXPECT_EQ(anim->GetFloat(kWalkSpeed), 4.0f);
    EXPECT_EQ(Animator::StringToHash("speed"), kWalkSpeed);
    EXPECT_NE(Animator::StringToHash("Speed"), kWalkSpeed);
}

TEST_F(AnimatorTest, UsingAParameterAsTheWrongKindLogsAndChangesNothing) {
    anim->SetFloat("speed", 1.0f);
    anim->SetBool("Wave", true);
    ScopedLogCapture capture;
    anim->SetBool("speed", true);
    anim->SetTrigger("Wave");
    EXPECT_EQ(anim->GetFloat("speed"), 1.0f);
    // Reading a float as a bool gives false even though its value is 1, and it logs nothing: the
    // two captured lines below come from the two setters alone.
    EXPECT_FALSE(anim->GetBool("speed"));
    EXPECT_TRUE(anim->GetBool("Wave"));
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[0], "animator: parameter 'speed' on 'Figure' is a float, not a bool");
    EXPECT_EQ(capture.lines[1], "animator: parameter 'Wave' on 'Figure' is a bool, not a trigger");
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilConsumedOnceOrReset) {
    EXPECT_FALSE(anim->ConsumeTrigger("wave"));
    anim->SetTrigger("wave");
    // A frame passes to show that ticking does not clear a trigger. GetTrigger only looks at it,
    // whereas the first ConsumeTrigger clears it, so the second returns false.
    world.Tick(kFrame);
    EXPECT_TRUE(anim->GetTrigger("wave"));
    EXPECT_TRUE(anim->ConsumeTrigger("wave"));
    EXPECT_FALSE(anim->ConsumeTrigger("wave"));
    anim->SetTrigger("sit");
    anim->ResetTrigger("sit");
    EXPECT_FALSE(anim->ConsumeTrigger("sit"));
}

struct FootstepCase {
    const char* name;
    float walkSpeed;  // the "speed" parameter, world units per second
    float playbackSpeed;
    float strideFrequency;  // steps per world unit
    int frames;
    int footsteps;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FootstepCase; without it a failing case would be printed as raw bytes.
void PrintTo(const FootstepCase& c, std::ostream* os) {
    *os << c.name;
}

class FootstepTest : public AnimatorTest, public ::testing::WithParamInterface<FootstepCase> {};

TEST_P(FootstepTest, FootstepsFollowTheDistanceWalked) {
    const FootstepCase& c = GetParam();
    anim->speed = c.playbackSpeed;
    anim->strideFrequency = c.strideFrequency;
    auto* walker = figure->AddComponent<Walker>();
    walker->anim = anim;
    walker->walkSpeed = c.walkSpeed;
    int heard = 0;
    // The address of heard is the subscriber's key, and the handler counts into the same variable.
    anim->onFootstep.Subscribe(&heard, [&heard] { ++heard; });

    for (int i = 0; i < c.frames; ++i) {
        world.Tick(kFrame);
        // The phase must wrap within the frame that completes a stride, so 1 itself is never seen
        // after a tick.
        ASSERT_GE(anim->WalkPhase(), 0.0f);
        ASSERT_LT(anim->WalkPhase(), 1.0f);
    }
    EXPECT_EQ(heard, c.footsteps);
}

// Each frame adds walkSpeed * playbackSpeed * strideFrequency / 50 to the phase, and a footstep
// falls when it passes one half. At 5, 1 and 0.4 that is 0.04 a frame: 12 frames reach 0.48 and
// give no step, 13 reach 0.52 and give one. Running adds 0.2 a frame, ten full phases in 50
// frames, hence 10 steps.
INSTANTIATE_TEST_SUITE_P(
    Walks, FootstepTest,
    ::testing::Values(
        // 5 units/s at 0.4 steps a unit is 2 steps a second: 6 in 3 s, the first after 0.25 s.
        FootstepCase{"ThreeSecondsOfWalking", 5, 1, 0.4f, 150, 6},
        FootstepCase{"NotYetHalfAStride", 5, 1, 0.4f, 12, 0},
        FootstepCase{"HalfAStride", 5, 1, 0.4f, 13, 1},
        FootstepCase{"HalfPlaybackSpeed", 5, 0.5f, 0.4f, 150, 3},
        FootstepCase{"StandingStill", 0, 1, 0.4f, 150, 0},
        FootstepCase{"PlaybackStopped", 5, 0, 0.4f, 150, 0},
        FootstepCase{"Running", 10, 1, 1.0f, 50, 10}),
    [](const ::testing::TestParamInfo<FootstepCase>& info) { return info.param.name; });

TEST_F(AnimatorTest, AFootstepListenerMaySwitchTheFigureOffMidFrame) {
    anim->strideFrequency = 1;
    anim->SetFloat("speed", 500);  // ten steps in one frame: capped, then cut short
    int heard = 0;
    // Switching the figure off inside the second call must end the remaining steps of that same
    // frame, and the next tick must add none.
    anim->onFootstep.Subscribe(&heard, [&] {
        if (++heard == 2) figure->SetActive(false);
    });
    world.Tick(kFrame);
    EXPECT_EQ(heard, 2);
    world.Tick(kFrame);
    EXPECT_EQ(heard, 2);
}

TEST_F(AnimatorTest, TheSceneDumpListsFieldsAndParameters) {
    anim->Play("Carry");
    anim->SetFloat("speed", 2.5f);
    anim->SetBool("isCarrying", true);
    anim->SetTrigger("wave");
    const nlohmann::json fields = DumpFields(*anim);
    EXPECT_EQ(fields["state"], "Carry");
    // This is the animator's own playback speed, still at its default. The "param." prefix keeps
    // it apart from the parameter of the same name, which holds 2.5.
    EXPECT_EQ(fields["speed"], 1.0);
    EXPECT_EQ(fields["param.speed"], 2.5);
    EXPECT_EQ(fields["param.isCarrying"], true);
    EXPECT_EQ(fields["param.wave"], true);
}

}  // namespace
}  // namespace sf
