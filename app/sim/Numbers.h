// Numbers given to shop-sim, on its command line or in a scenario: each is read through one
// rule that knows its range, so nan, inf or 1e308 never reach a loop count or an allocation,
// and every refusal reads the same way:
//   --soak: 'nan' is not a number above 0 and up to 1000 (game hours)
#pragma once

#include <string>
#include <string_view>

namespace sf {

struct NumberRule {
    const char* what;  // "game hours", "seconds", "a scene's build index"
    double lowest;
    double highest;
    bool aboveLowest = false;  // the lowest itself is refused
    bool whole = false;        // only whole numbers
};

inline constexpr double kMostSeconds = 1'000'000;  // eleven and a half days of simulated time
inline constexpr double kMostFrames = 100'000'000;
inline constexpr double kMostPixels = 100'000;  // screen positions, far past any screen

inline constexpr NumberRule kSecondsRule{"seconds", 0, kMostSeconds};
inline constexpr NumberRule kFramesRule{"frames", 0, kMostFrames, false, true};
inline constexpr NumberRule kPixelsRule{"pixels", -kMostPixels, kMostPixels};

// Parses `text` whole (no trailing characters) and checks it against `rule`; on failure
// `reason` is "'text' is not a number from 0 to 60 (seconds)".
bool ReadNumber(std::string_view text, const NumberRule& rule, double& out, std::string& reason);

// A bound as people write it: 0.0001, 1000000, -2147483648; never an exponent.
std::string WriteBound(double bound);

}  // namespace sf
