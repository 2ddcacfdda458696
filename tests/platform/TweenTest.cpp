// Tweens, sequences and delayed calls, driven through a World on fixed 0.02 s frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace sf {
namespace {

constexpr int64_t kFrame = kTicksPerSecond / 50;  // 0.02 s, one physics step per frame

// Gives the colour and fill tweens real fields to write into. Those builders take an owner as well
// as a pointer to the field.
class Panel : public Component {
public:
    Color color{1, 1, 1, 1};
    float fill = 0;
};

// GoogleTest builds a new fixture for each test, so positions, ids and pool size never carry over
// from one test to the next.
class TweenTest : public ::testing::Test {
protected:
    // Advances whole frames; times in the tests are multiples of 0.02 s.
    void Run(double seconds) {
        // Rounds instead of truncating, because a decimal such as 0.06 is inexact in binary and
        // the product could land just under a whole number, losing a frame.
        const long frames = std::lround(seconds * 50);
        for (long i = 0; i < frames; ++i) world.Tick(kFrame);
    }
    float X() const { return go->transform.Position().x; }
    float Y() const { return go->transform.Position().y; }

    // Must stay the first member: tweens and go are initialised from it, and members are
    // initialised in declaration order.
    World world;
    TweenManager& tweens = world.Tweens();
    GameObject* go = world.CreateObject("Box");
};

// ---------------------------------------------------------------- easing

struct EaseCase {
    Ease ease;
    // Multiplies the 10 unit move, so -0.0876975 for InBack means x is about -0.877 after 0.1 s.
    float half;  // eased value halfway through
};

TEST_F(TweenTest, EveryEasingEndsExactlyOnTheTargetAndPassesItsHalfwayValue) {
    const EaseCase cases[] = {
        {Ease::Linear, 0.5f},       {Ease::InSine, 0.292893f},   {Ease::OutSine, 0.707107f},
        {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},    {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f},
        {Ease::InOutElastic, 0.5f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The tween starts from the current position, so without this reset the second case would
        // begin at 10 and not move at all.
        go->transform.SetPosition({0, 0, 0});
        tweens.Move(go, {10, 0, 0}, 0.2f).SetEase(c.ease);
        Run(0.1);
        EXPECT_NEAR(X(), 10 * c.half, 1e-3f);
        Run(0.1);
        // Compared exactly: the last frame has to land on the target itself, not on a rounded
        // result of the curve.
        EXPECT_EQ(X(), 10.0f);
        // The finished tween must be gone within the frame that ended it, so the next case starts
        // with an empty manager.
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, InBackDipsBelowTheStartAndOutBackOvershootsTheEnd) {
    tweens.MoveY(go, 10, 0.2f).SetEase(Ease::InBack);
    tweens.Move(go, {10, 0, 0}, 0.2f).SetEase(Ease::OutBack);  // x only moves: y tween wins y
    // Two of ten frames. The usual back curve is about -0.046 at 0.2 of the way, which puts y near
    // -0.46.
    Run(0.04);
    EXPECT_LT(Y(), 0.0f);
    // Now six of ten frames, where the outward back curve is about 1.1 and x is close to 11.
    Run(0.08);
    EXPECT_GT(X(), 10.0f);
}

// Calls the easing function directly, without a world. The bounds mirror each other around the
// midpoint: below -0.1 at 0.4 pairs with above 1.1 at 0.6, and both ends must be exact.
TEST(TweenEase, InOutElasticSwingsBelowBeforeTheMiddleAndAboveAfterIt) {
    EXPECT_LT(EaseValue(Ease::InOutElastic, 0.4f), -0.1f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutElastic, 0.5f), 0.5f);
    EXPECT_GT(EaseValue(Ease::InOutElastic, 0.6f), 1.1f);
    EXPECT_EQ(EaseValue(Ease::InOutElastic, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(Ease::InOutElastic, 1.0f), 1.0f);
}

TEST_F(TweenTest, ATweenWithNoEasingNamedUsesOutQuad) {
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    // No SetEase call here. Halfway, OutQuad gives 1 - 0.5 * 0.5 = 0.75, hence 7.5, where a linear
    // tween would be at 5.
    tweens.Move(go, {10, 0, 0}, 0.2f);
    Run(0.1);
    EXPECT_NEAR(X(), 7.5f, 1e-4f);
}

// ---------------------------------------------------------------- timing

TEST_F(TweenTest, ADelayedTweenReadsItsStartValueWhenTheDelayIsOver) {
    tweens.Move(go, {10, 0, 0}, 0.2f).SetEase(Ease::Linear).SetDelay(0.1f);
    Run(0.06);
    EXPECT_EQ(X(), 0.0f);
    go->transform.SetPosition({4, 0, 0});  // moved while the tween waits
    // Completes the five frames of delay. The tween has used none of its own time yet, so x is
    // still where the test put it.
    Run(0.04);
    EXPECT_EQ(X(), 4.0f);
    // Half of the way from 4 to 10 is 7. Had the start been read when the tween was created, x
    // would be 5.
    Run(0.1);
    EXPECT_NEAR(X(), 7.0f, 1e-4f);
    Run(0.1);
    EXPECT_EQ(X(), 10.0f);
}

struct LoopCase {
    LoopType type;
    int loops;
    // Seconds to run before checking; x is the position expected at that moment.
    double at;
    float x;
};

// On a pass boundary the end value is shown: Restart at 0.2 s expects 10, and the jump back
// appears on a later frame. Yoyo at 0.26 s is 0.06 s into the way back, so x is 10 - 3 = 7.
TEST_F(TweenTest, LoopsRestartFromTheStartOrPlayBackAndForth) {
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 0.1, 5}, {LoopType::Restart, 3, 0.2, 10},
        {LoopType::Restart, 3, 0.3, 5}, {LoopType::Restart, 3, 0.6, 10},
        {LoopType::Yoyo, 2, 0.1, 5},    {LoopType::Yoyo, 2, 0.2, 10},
        {LoopType::Yoyo, 2, 0.26, 7},   {LoopType::Yoyo, 2, 0.4, 0},
        {LoopType::Yoyo, 3, 0.6, 10},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.at);
        // A world per case, because several cases stop in the middle of a loop and their tweens
        // would otherwise run on into the next case.
        World w;
        GameObject* box = w.CreateObject("Box");
        int completed = 0;
        w.Tweens()
            .Move(box, {10, 0, 0}, 0.2f)
            .SetEase(Ease::Linear)
            .SetLoops(c.loops, c.type)
            .OnComplete([&] { ++completed; });
        for (long i = 0; i < std::lround(c.at * 50); ++i) w.Tick(kFrame);
        EXPECT_NEAR(box->transform.Position().x, c.x, 1e-4f);
        // The small tolerance matters: in doubles 0.2 * 3 comes out slightly above 0.6, so a plain
        // comparison would call the three loop cases at 0.6 s unfinished.
        const bool last = c.at >= 0.2 * c.loops - 1e-9;
        EXPECT_EQ(completed, last ? 1 : 0);
    }
}

TEST_F(TweenTest, AnEndlessYoyoIsStillRunningAfterManyCycles) {
    int completed = 0;
    // The move is relative, so y swings between 0 and -1. A loop count of -1 means no end, which
    // is why the completion counter has to stay at zero.
    tweens.LocalMoveY(go, -1, 0.2f)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Yoyo)
        .SetId("arrow")
        .OnComplete([&] { ++completed; });
    // This is 5005 frames, enough for a rounding error that builds up per frame to show against
    // the 1e-3 tolerance.
    Run(100.1);  // 500 passes and a half: forwards again
    EXPECT_TRUE(tweens.IsTweening("arrow"));
    EXPECT_NEAR(Y(), -0.5f, 1e-3f);
    Run(0.1);
    EXPECT_NEAR(Y(), -1.0f, 1e-3f);
    // A whole pass later the tween has played backwards and y is at its start again.
    Run(0.2);
    EXPECT_NEAR(Y(), 0.0f, 1e-3f);
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, TheCompletionCallbackRunsOnceAndTheHandleGoesStale) {
    int completed = 0;
    const Tween t = tweens.Scale(go, 2.0f, 0.2f).OnComplete([&] { ++completed; });
    EXPECT_TRUE(t.IsActive());
    // Nine of ten frames: the callback must not come early. The next frame ends the tween and runs
    // it.
    Run(0.18);
    EXPECT_EQ(completed, 0);
    Run(0.02);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(go->transform.LocalScale(), Vector3(2.0f));
    // Keeps ticking well past the end to show that the finished tween does not call back again.
    Run(1.0);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ACallbackCanChainANewTweenThatStartsOnTheNextFrame) {
    // The callback adds a tween while the manager is still inside its update, so creating tweens
    // there has to work.
    tweens.Move(go, {10, 0, 0}, 0.1f).SetEase(Ease::Linear).OnComplete([this] {
        tweens.MoveY(go, 4, 0.1f).SetEase(Ease::Linear);
    });
    // The fifth frame ends the move and creates the next tween, which gets no time in that same
    // frame: y stays 0.
    Run(0.1);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(Y(), 0.0f);
    // Three of the five frames of the chained tween: 4 * 0.6 = 2.4. This would be 3.2 if it had
    // also advanced in the frame that created it.
    Run(0.06);
    EXPECT_NEAR(Y(), 2.4f, 1e-4f);
    Run(0.04);
    EXPECT_EQ(Y(), 4.0f);
}

// ---------------------------------------------------------------- targets

TEST_F(TweenTest, SingleAxisAndRelativeTweensLeaveTheOtherAxesAlone) {
    go->transform.SetPosition({1, 1, 1});
    tweens.MoveY(go, 2, 0.2f).SetRelative();  // "up by 2"
    Run(0.1);
    // Moves x in mid-tween while keeping y as it is. MoveY must write y alone, otherwise x would
    // fall back to 1.
    go->transform.SetPosition({7, Y(), 1});
    Run(0.1);
    EXPECT_EQ(go->transform.Position(), Vector3(7, 3, 1));
    // Relative to the position at the start of this tween: 7 + 5 = 12, with y and z unchanged.
    tweens.Move(go, {5, 0, 0}, 0.2f).SetRelative();
    Run(0.2);
    EXPECT_EQ(go->transform.Position(), Vector3(12, 3, 1));
}

TEST_F(TweenTest, LocalTweensWorkInTheParentsSpace) {
    GameObject* parent = world.CreateObject("Parent");
    parent->transform.SetPosition({10, 0, 0});
    go->transform.SetParent(&parent->transform, false);
    tweens.LocalMove(go, {0, 0, 2}, 0.2f);
    tweens.Scale(go, Vector3(1, 2, 3), 0.2f);
    Run(0.2);
    EXPECT_EQ(go->transform.LocalPosition(), Vector3(0, 0, 2));
    // Local x is 0 here, so the 10 comes wholly from the parent's offset.
    EXPECT_NEAR(go->transform.Position().x, 10.0f, 1e-5f);
    EXPECT_EQ(go->transform.LocalScale(), Vector3(1, 2, 3));
}

TEST_F(TweenTest, RotationTakesTheShortWayUnlessAskedForAFullTurn) {
    GameObject* spinner = world.CreateObject("Belt");
    // A yaw of 360 degrees is the same orientation as the start, so the default mode has nothing
    // to turn. FullTurn below goes round by the angle itself.
    tweens.LocalRotate(go, {0, 360, 0}, 1.0f).SetEase(Ease::Linear);
    tweens.LocalRotate(spinner, {0, 360, 0}, 1.0f, RotateMode::FullTurn).SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_NEAR(go->transform.Forward().z, 1.0f, 1e-4f);        // already there: no turn at all
    EXPECT_NEAR(spinner->transform.Forward().z, -1.0f, 1e-4f);  // half way round
    Run(0.3);
    // After 0.8 s the turn is 288 degrees. The sine is about -0.95, so checking x as well as z
    // also proves the direction: turning the other way would give +0.95.
    const float turned = 0.8f * 360.0f * kDeg2Rad;
    EXPECT_NEAR(spinner->transform.Forward().x, std::sin(turned), 1e-4f);
    EXPECT_NEAR(spinner->transform.Forward().z, std::cos(turned), 1e-4f);
    Run(0.2);
    EXPECT_NEAR(spinner->transform.Forward().z, 1.0f, 1e-4f);

    tweens.Rotate(go, {0, 0, 20}, 0.2f);
    Run(0.2);
    EXPECT_NEAR(go->transform.EulerAngles().z, 20.0f, 1e-3f);
}

TEST_F(TweenTest, FieldTweensAnimateAColourItsAlphaAndAFloat) {
    auto* panel = go->AddComponent<Panel>();
    // A local variable, not a field of the panel. The tween writes through the pointer, so tint
    // has to live until that tween ends, which it does after 0.2 s.
    Color tint{1, 1, 1, 1};
    panel->color = {0.2f, 0.4f, 0.6f, 1.0f};
    tweens.Fade(panel, &panel->color, 0.0f, 0.2f).SetEase(Ease::Linear);
    tweens.ColorTo(panel, &tint, Color{0, 0, 0, 0.5f}, 0.2f).SetEase(Ease::Linear);
    tweens.Fill(panel, &panel->fill, 1.0f, 0.2f).SetEase(Ease::Linear);
    Run(0.1);
    EXPECT_NEAR(panel->color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(tint.r, 0.5f, 1e-5f);
    EXPECT_NEAR(panel->fill, 0.5f, 1e-5f);
    Run(0.1);
    // Fade touches alpha alone, so red, green and blue must match the starting colour exactly.
    EXPECT_EQ(panel->color, (Color{0.2f, 0.4f, 0.6f, 0.0f}));
    EXPECT_EQ(tint, (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(panel->fill, 1.0f);
}

TEST_F(TweenTest, APunchSwingsBothWaysAndReturnsExactlyToRest) {
    float highest = 1, lowest = 1;
    tweens.PunchScale(go, Vector3(0.2f), 0.5f);
    // The punch lasts 25 frames. Stopping after 24 collects the extremes of the swing and leaves
    // the last frame to be checked on its own.
    for (int i = 0; i < 24; ++i) {
        world.Tick(kFrame);
        highest = std::max(highest, go->transform.LocalScale().x);
        lowest = std::min(lowest, go->transform.LocalScale().x);
    }
    // The strongest swing reaches about the full punch, 1 + 0.2, and the swing back drops below
    // 0.9.
    EXPECT_NEAR(highest, 1.2f, 0.01f);
    EXPECT_LT(lowest, 0.9f);
    // The last frame must restore the rest scale exactly, or repeated punches would let the object
    // drift in size.
    world.Tick(kFrame);
    EXPECT_EQ(go->transform.LocalScale(), Vector3(1.0f));
}

TEST_F(TweenTest, APunchWithoutElasticityNeverSwingsPastRest) {
    go->transform.SetLocalPosition({0, 1, 0});
    float lowest = 1;
    // The last argument is the elasticity. At zero the motion stays on the side of the punch, so y
    // may rise above 1 but not drop below it.
    tweens.PunchPosition(go, {0, 0.5f, 0}, 0.5f, 10, 0.0f);
    for (int i = 0; i < 25; ++i) {
        world.Tick(kFrame);
        lowest = std::min(lowest, go->transform.LocalPosition().y);
    }
    EXPECT_GE(lowest, 1.0f);
    EXPECT_EQ(go->transform.LocalPosition(), Vector3(0, 1, 0));
}

TEST_F(TweenTest, AJumpArcsOverTheStraightPathAndLandsOnTheTarget) {
    // One hop of height 1 in 25 frames. The height follows 4 * p * (1 - p), so at frame 13, where
    // p is 0.52, y is 0.9984.
    tweens.Jump(go, {4, 0, 2}, 1.0f, 1, 0.5f);
    Run(0.26);
    EXPECT_NEAR(X(), 4 * 0.52f, 1e-4f);          // straight, at even speed
    EXPECT_NEAR(Y(), 4 * 0.52f * 0.48f, 1e-4f);  // the top of the hop is 1 at the middle
    Run(0.24);
    EXPECT_EQ(go->transform.Position(), Vector3(4, 0, 2));

    // Each hop takes 0.2 s: y is at its peak of 1 after 0.1 s and back on the ground after 0.2 s,
    // with x still on its way.
    tweens.Jump(go, {0, 0, 2}, 1.0f, 2, 0.4f);  // two hops touch down in the middle
    Run(0.1);
    EXPECT_NEAR(Y(), 1.0f, 1e-4f);
    Run(0.1);
    EXPECT_NEAR(Y(), 0.0f, 1e-4f);
    Run(0.2);
    EXPECT_EQ(go->transform.Position(), Vector3(0, 0, 2));
}

// ---------------------------------------------------------------- clocks

TEST_F(TweenTest, DelayedCallsRunInRealTimeWhileTweensFollowTheTimeScale) {
    // Half speed shows the two clocks drifting apart; zero shows that a paused game stops scaled
    // tweens but not real-time ones.
    for (const float scale : {0.5f, 0.0f}) {
        SCOPED_TRACE(scale);
        World w;
        GameObject* box = w.CreateObject("Box");
        w.time.timeScale = scale;
        int realCalls = 0, gameCalls = 0;
        w.Tweens().Move(box, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
        GameObject* clock = w.CreateObject("Clock");
        w.Tweens().Move(clock, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetRealTime();
        w.Tweens().DelayedCall(0.5f, [&] { ++realCalls; });
        // Delayed calls use real time unless told otherwise. On the game clock at half speed, 0.25
        // s takes 0.5 s of real time, so this one is due on the 25th tick; at scale zero it never
        // comes.
        w.Tweens().DelayedCall(0.25f, [&] { ++gameCalls; }).SetRealTime(false);
        // 24 ticks are 0.48 s, one frame short of the real-time call.
        for (int i = 0; i < 24; ++i) w.Tick(kFrame);
        EXPECT_EQ(realCalls, 0);
        w.Tick(kFrame);  // 0.5 s of real time
        EXPECT_EQ(realCalls, 1);
        EXPECT_EQ(gameCalls, scale > 0 ? 1 : 0);
        EXPECT_NEAR(box->transform.Position().x, 10 * 0.5f * scale, 1e-4f);
        EXPECT_NEAR(clock->transform.Position().x, 5.0f, 1e-4f);
    }
}

// ---------------------------------------------------------------- stopping

TEST_F(TweenTest, KillingByIdOrTargetStopsWithoutTheCompletionCallback) {
    GameObject* other = world.CreateObject("Other");
    int completed = 0;
    tweens.Move(go, {10, 0, 0}, 0.2f).SetId("move").OnComplete([&] { ++completed; });
    tweens.Scale(go, 2.0f, 0.2f).OnComplete([&] { ++completed; });
    tweens.Scale(other, 2.0f, 0.2f).SetId("grow").OnComplete([&] { ++completed; });
    auto seq = tweens.Sequence();
    // The child names other as its target while the sequence itself has none, so Kill(other) has
    // to find the sequence through its child.
    seq.AppendInterval(0.1f).Append(tweens.MoveY(other, 1, 0.2f));
    seq.OnComplete([&] { ++completed; });
    Run(0.1);
    const float x = X();
    // Kill returns how many it stopped. The scale of go has no id, so it survives this call and
    // completes later.
    EXPECT_EQ(tweens.Kill("move"), 1);
    EXPECT_FALSE(tweens.IsTweening("move"));
    EXPECT_EQ(tweens.Kill(other), 2);  // its own tween and the sequence that moves it
    // Already killed, so the id no longer matches anything.
    EXPECT_EQ(tweens.Kill("move"), 0);
    Run(0.2);
    EXPECT_EQ(X(), x);  // left where it was
    EXPECT_LT(other->transform.LocalScale().x, 2.0f);
    EXPECT_EQ(completed, 1);  // only the scale of go that nobody killed
}

TEST_F(TweenTest, KillingWithCompleteJumpsToTheEndAndCallsBackOnce) {
    int completed = 0;
    tweens.Move(go, {10, 0, 0}, 0.2f).SetLoops(3, LoopType::Yoyo).SetId("m").OnComplete([&] {
        ++completed;
    });
    Run(0.1);
    EXPECT_EQ(tweens.Kill("m", true), 1);
    EXPECT_EQ(X(), 10.0f);  // three yoyo loops end at the far end
    EXPECT_EQ(completed, 1);
    Run(0.4);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillingASequenceWithCompletePlaysItsRestAtOnce) {
    int calls = 0, completed = 0;
    auto seq = tweens.Sequence();
    // At 0.1 s the first move is half done. Completing has to finish it, run the callback and play
    // the second move through, not just drop the sequence.
    seq.Append(tweens.Move(go, {10, 0, 0}, 0.2f))
        .AppendCallback([&] { ++calls; })
        .Append(tweens.MoveY(go, 3, 0.2f));
    seq.SetId("s").OnComplete([&] { ++completed; });
    Run(0.1);
    EXPECT_EQ(tweens.Kill("s", true), 1);
    EXPECT_EQ(go->transform.Position(), Vector3(10, 3, 0));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ASequenceCallbackMayKillItsOwnSequence) {
    int completed = 0;
    auto seq = tweens.Sequence();
    // Kills the sequence while it is being updated. The child after the callback must not start,
    // so y stays 0, and the sequence must still be released properly.
    seq.Append(tweens.Move(go, {10, 0, 0}, 0.2f))
        .AppendCallback([this] { tweens.Kill("self"); })
        .Append(tweens.MoveY(go, 3, 0.2f));
    seq.SetId("self").OnComplete([&] { ++completed; });
    // Longer than the 0.4 s sequence, so a child that survived the kill would have reached its
    // target by now.
    Run(0.6);
    EXPECT_EQ(go->transform.Position(), Vector3(10, 0, 0));
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, IsTweeningCoversTheDelayAndEndsWithTheTween) {
    EXPECT_FALSE(tweens.IsTweening("HireManagerWave"));
    // Scales to the size it already has: nothing moves, so the test depends purely on whether the
    // tween is registered. It lives 0.5 s, 0.3 s of delay and 0.2 s of play.
    tweens.Scale(go, 1.0f, 0.2f).SetDelay(0.3f).SetId("HireManagerWave");
    EXPECT_TRUE(tweens.IsTweening("HireManagerWave"));
    EXPECT_TRUE(tweens.IsTweening(go));
    Run(0.3);
    EXPECT_TRUE(tweens.IsTweening("HireManagerWave"));
    Run(0.2);
    EXPECT_FALSE(tweens.IsTweening("HireManagerWave"));
    EXPECT_FALSE(tweens.IsTweening(go));
    EXPECT_FALSE(tweens.IsTweening("never used"));
}

TEST_F(TweenTest, KillAllStopsEveryTweenAndDelayedCall) {
    int calls = 0;
    tweens.Move(go, {1, 0, 0}, 1.0f);
    tweens.DelayedCall(0.1f, [&] { ++calls; }).SetId("later");
    auto seq = tweens.Sequence();
    seq.Append(tweens.Scale(go, 2.0f, 1.0f));
    // Three are counted: the move, the delayed call and the sequence. The scale inside the
    // sequence goes with it and does not count separately.
    EXPECT_EQ(tweens.KillAll(), 3);
    Run(0.2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweensSilently) {
    auto* panel = go->AddComponent<Panel>();
    GameObject* keep = world.CreateObject("Keep");
    int completed = 0;
    tweens.Scale(go, 2.0f, 1.0f).SetId("grow").OnComplete([&] { ++completed; });
    // Targets the component, not the object, yet destroying the object has to end this tween too.
    tweens.Fade(panel, &panel->color, 0.0f, 1.0f).OnComplete([&] { ++completed; });
    auto seq = tweens.Sequence();
    // At 0.3 s the move of keep is over and the move of go is playing. Losing go ends the whole
    // sequence although keep still exists.
    seq.Append(tweens.Move(keep, {1, 0, 0}, 0.2f)).Append(tweens.Move(go, {0, 1, 0}, 0.5f));
    seq.OnComplete([&] { ++completed; });
    // A delayed call has no target of its own. SetLink ties it to the panel, so it is dropped when
    // the panel goes.
    tweens.DelayedCall(0.8f, [&] { ++completed; }).SetLink(panel);
    Run(0.3);
    world.Destroy(go);
    // Runs to 1.3 s, past the end of the longest tween at 1 s, so anything still alive would have
    // called back by now.
    Run(1.0);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(tweens.IsTweening("grow"));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ASwitchedOffTargetKeepsTweening) {
    int completed = 0;
    tweens.Move(go, {10, 0, 0}, 0.2f).OnComplete([&] { ++completed; });
    // Unlike destroying, switching off does not end the tween: it goes on moving the object and
    // still calls back.
    go->SetActive(false);
    Run(0.2);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(completed, 1);
}

// ---------------------------------------------------------------- sequences

TEST_F(TweenTest, ASequencePlaysItsChildrenAndIntervalsInOrder) {
    int completed = 0;
    std::vector<float> calledAtY;
    auto seq = tweens.Sequence();
    // The prepended interval shifts everything by 0.1 s. Move runs from 0.1 to 0.3 s with the
    // joined scale from 0.1 to 0.2 s, the interval lasts until 0.4 s, the callback comes there,
    // and MoveY ends at 0.6 s. The appended interval starts after the longer of the two joined
    // tweens.
    seq.Append(tweens.Move(go, {10, 0, 0}, 0.2f).SetEase(Ease::Linear))
        .Join(tweens.Scale(go, 2.0f, 0.1f).SetEase(Ease::Linear))
        .AppendInterval(0.1f)
        .AppendCallback([&] { calledAtY.push_back(Y()); })
        .Append(tweens.MoveY(go, 5, 0.2f).SetEase(Ease::Linear))
        .PrependInterval(0.1f);
    seq.OnComplete([&] { ++completed; });
    Run(0.06);
    EXPECT_EQ(X(), 0.0f);  // the prepended rest
    // At 0.16 s both have played 0.06 s: x is 10 * 0.3 = 3, and the scale is 1 + 0.6 = 1.6 because
    // its length is half as long.
    Run(0.1);
    EXPECT_NEAR(X(), 3.0f, 1e-4f);
    EXPECT_NEAR(go->transform.LocalScale().x, 1.6f, 1e-4f);
    Run(0.16);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(Y(), 0.0f);  // the appended interval
    EXPECT_EQ(go->transform.LocalScale().x, 2.0f);
    go->transform.SetPosition({10, 1, 0});  // the last child has not read its start yet
    // At 0.5 s MoveY is halfway from 1 to 5. The callback recorded y at 0.4 s, so a single entry
    // of 1 proves both its time and that it ran once.
    Run(0.18);
    EXPECT_NEAR(Y(), 1 + 4 * 0.5f, 1e-4f);
    EXPECT_EQ(calledAtY, std::vector<float>{1.0f});
    EXPECT_EQ(completed, 0);
    Run(0.1);
    EXPECT_EQ(Y(), 5.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, ARestartingSequenceReplaysItsChildrenFromTheirFirstStarts) {
    int calls = 0;
    auto seq = tweens.Sequence();
    seq.Append(tweens.Move(go, {10, 0, 0}, 0.2f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .Append(tweens.MoveY(go, 4, 0.2f).SetEase(Ease::Linear));
    seq.SetLoops(-1, LoopType::Restart).SetId("seq");
    Run(0.4);
    EXPECT_EQ(go->transform.Position(), Vector3(10, 4, 0));
    // A tenth of a second into the second pass. x counts from 0 again and y is back at 0, so the
    // children kept the starts they read first, not the (10, 4, 0) left by the first pass.
    Run(0.1);  // back to the starts, then on
    EXPECT_NEAR(X(), 5.0f, 1e-4f);
    EXPECT_EQ(Y(), 0.0f);
    // Brings the total to 4 s, which is ten passes of 0.4 s with one callback in each.
    Run(0.4 * 9 - 0.1);
    EXPECT_EQ(calls, 10);
    EXPECT_TRUE(tweens.IsTweening("seq"));
}

TEST_F(TweenTest, AYoyoSequencePlaysBackwardsEveryOtherLoop) {
    auto seq = tweens.Sequence();
    seq.Append(tweens.Move(go, {10, 0, 0}, 0.2f).SetEase(Ease::Linear))
        .Append(tweens.MoveY(go, 4, 0.2f).SetEase(Ease::Linear));
    seq.SetLoops(2, LoopType::Yoyo);
    // The sequence turned round at 0.4 s, so 0.1 s of the way back is done: y has come down from 4
    // to 2 and x has not begun to return.
    Run(0.5);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_NEAR(Y(), 2.0f, 1e-4f);
    // At 0.7 s the way back stands where the way out was at 0.1 s, hence x is 5.
    Run(0.2);
    EXPECT_NEAR(X(), 5.0f, 1e-4f);
    EXPECT_EQ(Y(), 0.0f);
    Run(0.1);
    EXPECT_EQ(go->transform.Position(), Vector3(0.0f));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenInASequencePlaysOnlyThroughIt) {
    const Tween t = tweens.Move(go, {10, 0, 0}, 0.2f);
    auto seq = tweens.Sequence();
    seq.Insert(0.3f, t);
    // The tween would be finished by now had it played on its own. Inside the sequence it waits
    // for its insert time, and its handle counts as active meanwhile.
    Run(0.3);
    EXPECT_EQ(X(), 0.0f);
    EXPECT_TRUE(t.IsActive());
    {
        ScopedLogCapture log;
        // The refusal leaves the child running, as its arrival at 10 below shows.
        t.Kill();  // a child stops with its sequence only
        EXPECT_TRUE(log.Contains("tween: a tween inside a sequence"));
    }
    Run(0.2);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, OnlyANewTweenCanJoinASequence) {
    const Tween playing = tweens.Move(go, {10, 0, 0}, 0.2f);
    // One frame is enough to make the tween no longer new, so the sequence must refuse it without
    // stopping it.
    Run(0.02);
    auto seq = tweens.Sequence();
    ScopedLogCapture log;
    seq.Append(playing).Append(Tween{});
    EXPECT_TRUE(log.Contains("tween: only a new tween"));
    EXPECT_TRUE(log.Contains("tween: cannot add a null"));
    Run(0.2);
    EXPECT_EQ(X(), 10.0f);  // it kept playing on its own
}

// ---------------------------------------------------------------- pool and errors

TEST_F(TweenTest, RecycledSlotsStopGrowingAfterWarmUpAndStaleHandlesDoNothing) {
    size_t warm = 0;
    for (int round = 0; round < 6; ++round) {
        for (int i = 0; i < 300; ++i) tweens.Scale(go, 1.0f + i, 0.04f).SetId("burst");
        auto seq = tweens.Sequence();
        seq.Append(tweens.Move(go, {1, 0, 0}, 0.02f)).AppendCallback([] {});
        Run(0.06);
        EXPECT_EQ(tweens.ActiveCount(), 0u);
        // The first round may grow the pool; the later rounds use the same number of tweens and
        // must get by with the slots freed before them.
        if (round == 0) warm = tweens.PoolCapacity();
        EXPECT_EQ(tweens.PoolCapacity(), warm);
    }
    Tween old = tweens.Move(go, {5, 0, 0}, 0.02f);
    Run(0.02);
    const Tween fresh = tweens.Move(go, {7, 0, 0}, 0.2f).SetEase(Ease::Linear);
    EXPECT_EQ(old.GetHandle().index, fresh.GetHandle().index);  // the same slot, reused
    EXPECT_FALSE(old.IsActive());
    // Both calls go through a stale handle whose slot now belongs to fresh. They must not reach
    // it: a delay of 5 s leaking through would keep x from reaching 7 below.
    old.SetDelay(5).Kill();
    EXPECT_TRUE(fresh.IsActive());
    Run(0.2);
    EXPECT_EQ(X(), 7.0f);
}

TEST_F(TweenTest, BadArgumentsLogOneLineAndGiveAHarmlessHandle) {
    ScopedLogCapture log;
    Tween t = tweens.Move(nullptr, {1, 0, 0}, 0.2f);
    EXPECT_FALSE(t.IsActive());
    // Setters on a refused tween must be harmless, so callers can chain them without checking the
    // handle first.
    t.SetEase(Ease::OutBack).SetId("x").OnComplete([] {});
    EXPECT_FALSE(tweens.IsTweening("x"));
    EXPECT_FALSE(tweens.Float(go, nullptr, 1, 0.2f).IsActive());
    // The bad duration and the bad loop count are both reported, but the tween itself is still
    // made; its result is checked at the end.
    tweens.Scale(go, 2.0f, -1.0f).SetLoops(0);
    // Kill also takes an id, so the cast selects the overload for objects.
    EXPECT_EQ(tweens.Kill(static_cast<Object*>(nullptr)), 0);
    // Matches the five bad arguments above: the null target, the null float, the negative
    // duration, the zero loops and the null passed to Kill.
    EXPECT_EQ(log.lines.size(), 5u);
    EXPECT_TRUE(log.Contains("tween: Move needs a target"));
    EXPECT_TRUE(log.Contains("tween: a duration must be"));
    EXPECT_TRUE(log.Contains("tween: loops must be"));
    Run(0.02);
    EXPECT_EQ(go->transform.LocalScale(), Vector3(2.0f));  // no length: straight to the end
}

// Every builder shares one check; each refusal names the operation that was called.
TEST_F(TweenTest, EveryBuilderRefusesAMissingTargetNamingItself) {
    Color color;
    float number = 0;
    struct Case {
        const char* line;
        // Wraps the call so that builders with different parameters fit in one table. The lambdas
        // capture by reference, so color, number and v must outlive the loop.
        std::function<Tween()> make;
    };
    const Vector3 v(1.0f);
    // The field builders are tried from both sides: ColorTo has an owner but no field, while Fade
    // and Float have a field but no owner. Either gap gives the same kind of message.
    const std::vector<Case> cases = {
        {"tween: Move needs a target", [&] { return tweens.Move(nullptr, v, 1); }},
        {"tween: MoveY needs a target", [&] { return tweens.MoveY(nullptr, 1, 1); }},
        {"tween: LocalMove needs a target", [&] { return tweens.LocalMove(nullptr, v, 1); }},
        {"tween: LocalMoveY needs a target", [&] { return tweens.LocalMoveY(nullptr, 1, 1); }},
        {"tween: Scale needs a target", [&] { return tweens.Scale(nullptr, v, 1); }},
        {"tween: Rotate needs a target", [&] { return tweens.Rotate(nullptr, v, 1); }},
        {"tween: LocalRotate needs a target", [&] { return tweens.LocalRotate(nullptr, v, 1); }},
        {"tween: PunchScale needs a target", [&] { return tweens.PunchScale(nullptr, v, 1); }},
        {"tween: PunchPosition needs a target",
         [&] { return tweens.PunchPosition(nullptr, v, 1); }},
        {"tween: Jump needs a target", [&] { return tweens.Jump(nullptr, v, 1, 1, 1); }},
        {"tween: ColorTo needs a field", [&] { return tweens.ColorTo(go, nullptr, color, 1); }},
        {"tween: Fade needs a field", [&] { return tweens.Fade(nullptr, &color, 0, 1); }},
        {"tween: Float needs a field", [&] { return tweens.Float(nullptr, &number, 1, 1); }},
    };
    for (const Case& c : cases) {
        // A new capture per case, so the count of one line belongs to this builder alone.
        ScopedLogCapture log;
        EXPECT_FALSE(c.make().IsActive()) << c.line;
        EXPECT_EQ(log.lines.size(), 1u) << c.line;
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
    // A refused call must not leave a half-built tween behind in the manager.
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

}  // namespace
}  // namespace sf
