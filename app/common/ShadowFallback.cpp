/*
 * Skips the first frames, collects the next ones and gives a single verdict from their median;
 * after that each call returns false at once. Frames 61 to 180 are judged, so the answer falls on
 * the 180th.
 */
#include "app/common/ShadowFallback.h"

#include <algorithm>
#include <cstring>

namespace sf {

ShadowFallback::ShadowFallback() {
    judged_.reserve(kJudged);
}

bool ShadowFallback::Frame(double ms) {
    if (decided_) return false;
    if (++seen_ <= kSkipped) return false;
    judged_.push_back(ms);
    if (static_cast<int>(judged_.size()) < kJudged) return false;
    decided_ = true;
    // Puts the median at index 60 without sorting the rest.
    std::nth_element(judged_.begin(), judged_.begin() + kJudged / 2, judged_.end());
    return judged_[kJudged / 2] > kBudgetMs;
}

bool IsSoftwareRenderer(const char* glRenderer) {
    if (!glRenderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "swiftshader"})
        if (std::strstr(glRenderer, name)) return true;
    return false;
}

}  // namespace sf
