/*
 * Turns one frame's real ticks into whole physics steps, carrying two remainders from call to
 * call: the fraction of a tick lost in scaling, and the game ticks short of a full step.
 */
#include "platform/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace sf {

float ClampTimeScale(float requested, float fallback) {
    if (std::isnan(requested)) return fallback;
    return std::clamp(requested, 0.0f, kMaxTimeScale);
}

FrameAdvance FrameClock::Advance(int64_t realTicks, float timeScale) {
    if (realTicks < 0) realTicks = 0;
    if (realTicks > maxFrameTicks) realTicks = maxFrameTicks;
    timeScale = ClampTimeScale(timeScale, 0);
    FrameAdvance out;
    out.realTicks = realTicks;
    if (timeScale == 1.0f) {
        out.gameTicks = realTicks;
    } else {
        // The fraction floored away is carried over: single ticks at scale 0.5 give 0, then 1.
        const double scaled = static_cast<double>(realTicks) * timeScale + scaleRemainder_;
        out.gameTicks = static_cast<int64_t>(std::floor(scaled));
        scaleRemainder_ = scaled - static_cast<double>(out.gameTicks);
    }
    // What the step cap leaves unsimulated is dropped, never owed to later frames.
    const int64_t room = static_cast<int64_t>(maxPhysicsSteps) * kPhysicsStepTicks +
                         (kPhysicsStepTicks - 1) - accumulator_;
    // With an empty accumulator and 100 steps the room is 7,271,999 ticks, so 120,000,000 scaled
    // ticks drop 112,728,001 and still run 100 steps.
    if (out.gameTicks > room) {
        out.droppedTicks = out.gameTicks - room;
        out.gameTicks = room;
        droppedTicks_ += out.droppedTicks;
    }
    accumulator_ += out.gameTicks;
    out.physicsSteps = static_cast<int>(accumulator_ / kPhysicsStepTicks);
    accumulator_ -= static_cast<int64_t>(out.physicsSteps) * kPhysicsStepTicks;
    gameTicks_ += out.gameTicks;
    realTicks_ += out.realTicks;
    return out;
}

}  // namespace sf
