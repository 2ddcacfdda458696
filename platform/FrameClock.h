// The clock of the frame loop, a plain value: given the real time a frame took, it says how
// many fixed physics steps to run and how much game and real time passed. Time is counted
// in integer ticks so that the steps never drift (summing float frame times lost a step in
// a few hundred).
#pragma once

#include <cstdint>

namespace sf {

// 3,600,000 ticks a second: frames of 1/30, 1/60, 1/90, 1/120, 1/144 and 1/240 s and the
// 0.02 s step are all whole numbers of ticks.
inline constexpr int64_t kTicksPerSecond = 3'600'000;
inline constexpr int64_t kPhysicsStepTicks = kTicksPerSecond / 50;  // 0.02 s
inline constexpr float kFixedDeltaTime = 0.02f;

// The fastest the game may run: a hundred times real time. Beyond that one frame would need
// more physics steps than a phone can run before the next one is due.
inline constexpr float kMaxTimeScale = 100;

// Saturates at a million years either way, and NaN is no time: a double past int64's range
// would make the conversion undefined.
inline constexpr int64_t SecondsToTicks(double s) {
    constexpr double kMostSeconds = 3.15e13;
    if (!(s == s)) return 0;
    if (s > kMostSeconds) s = kMostSeconds;
    if (s < -kMostSeconds) s = -kMostSeconds;
    return static_cast<int64_t>(s * kTicksPerSecond + (s >= 0 ? 0.5 : -0.5));
}
inline constexpr double TicksToSeconds(int64_t t) {
    return static_cast<double>(t) / kTicksPerSecond;
}

struct FrameAdvance {
    int physicsSteps = 0;
    int64_t gameTicks = 0;     // scaled
    int64_t realTicks = 0;     // unscaled
    int64_t droppedTicks = 0;  // game time this frame could not simulate (steps capped)
};

// The time scale the clock uses for `requested`: clamped to 0 … kMaxTimeScale. NaN has no
// nearest value and gives `fallback`.
float ClampTimeScale(float requested, float fallback);

class FrameClock {
public:
    // Longest frame that is simulated in full; a longer stall (a debugger, a hidden tab) is
    // cut to this so the game does not run dozens of physics steps to catch up.
    int64_t maxFrameTicks = kTicksPerSecond / 3;
    // Most physics steps in one frame (engines' "maximum allowed time step"): 2 game seconds.
    // Game time beyond them is dropped, so no time scale can stall a frame.
    int maxPhysicsSteps = 100;

    // `timeScale` outside 0 … kMaxTimeScale is clamped; NaN counts as 0.
    FrameAdvance Advance(int64_t realTicks, float timeScale);

    int64_t GameTicks() const { return gameTicks_; }
    int64_t RealTicks() const { return realTicks_; }
    int64_t DroppedTicks() const { return droppedTicks_; }  // all frames together

private:
    int64_t accumulator_ = 0;    // game ticks not yet consumed by physics steps
    double scaleRemainder_ = 0;  // fractional ticks left over from scaling
    int64_t gameTicks_ = 0;
    int64_t realTicks_ = 0;
    int64_t droppedTicks_ = 0;
};

}  // namespace sf
