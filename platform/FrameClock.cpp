#include "platform/FrameClock.h"

#include <cmath>

namespace sf {

FrameAdvance FrameClock::Advance(int64_t realTicks, float timeScale) {
    if (realTicks < 0) realTicks = 0;
    if (realTicks > maxFrameTicks) realTicks = maxFrameTicks;
    if (timeScale < 0) timeScale = 0;
    FrameAdvance out;
    out.realTicks = realTicks;
    if (timeScale == 1.0f) {
        out.gameTicks = realTicks;
    } else {
        const double scaled = static_cast<double>(realTicks) * timeScale + scaleRemainder_;
        out.gameTicks = static_cast<int64_t>(std::floor(scaled));
        scaleRemainder_ = scaled - static_cast<double>(out.gameTicks);
    }
    accumulator_ += out.gameTicks;
    out.physicsSteps = static_cast<int>(accumulator_ / kPhysicsStepTicks);
    accumulator_ -= static_cast<int64_t>(out.physicsSteps) * kPhysicsStepTicks;
    gameTicks_ += out.gameTicks;
    realTicks_ += out.realTicks;
    return out;
}

}  // namespace sf
