// The one seeded random source of a world (PCG32), so runs repeat exactly with a seed.
#pragma once

#include <cstdint>

namespace sf {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    float Value();                         // 0 … 1 inclusive
    float Range(float min, float max);     // min … max inclusive
    int Range(int min, int maxExclusive);  // min … max − 1; min when the range is empty

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace sf
