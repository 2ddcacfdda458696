/*
 * Draws all go through NextU32 and advance one shared state, so an added or reordered draw changes
 * later results.
 */
#include "platform/Random.h"

namespace sf {

void Random::Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t Random::NextU32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined for 32 bits, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Value() {
    return static_cast<float>(NextU32() >> 8) / static_cast<float>(0xFFFFFF);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int maxExclusive) {
    // An empty range returns before drawing, so the sequence does not advance.
    if (maxExclusive <= min) return min;
    const auto span = static_cast<uint32_t>(maxExclusive - min);
    return min + static_cast<int>(NextU32() % span);
}

}  // namespace sf
