#include "platform/web/WebHaptics.h"

#include <emscripten.h>

#include <array>
#include <span>

namespace sf {

namespace {

// Milliseconds on, off, on…: taps for the impacts, a quick double for success and a longer
// triple for failure, short enough that a run of them in a busy shop does not blur together.
constexpr int kLight[] = {8};
constexpr int kMedium[] = {16};
constexpr int kHeavy[] = {30};
constexpr int kSuccess[] = {12, 60, 24};
constexpr int kFailure[] = {30, 40, 30, 40, 30};
constexpr std::array<std::span<const int>, static_cast<size_t>(HapticPattern::Count)> kPatterns = {
    kLight, kMedium, kHeavy, kSuccess, kFailure};

// vibrate() is missing on some browsers and throws or returns false on others before a touch.
// clang-format off
EM_JS(void, sf_vibrate, (const int* pattern, int count), {
    try {
        if (typeof navigator === "undefined" || !navigator.vibrate) return;
        const start = pattern >> 2;
        navigator.vibrate(Array.from(HEAP32.subarray(start, start + count)));
    } catch (e) {
    }
});
// clang-format on

}  // namespace

void WebHaptics::OnPlay(HapticPattern pattern) {
    const std::span<const int> p = kPatterns[static_cast<size_t>(pattern)];
    sf_vibrate(p.data(), static_cast<int>(p.size()));
}

}  // namespace sf
