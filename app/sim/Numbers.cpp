/*
 * Turns text into a number checked against a rule's range, and words a refusal from that same
 * rule, its bounds written by WriteBound.
 */
#include "app/sim/Numbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace sf {

std::string WriteBound(double bound) {
    char buf[64];
    // The six decimals put in a point, which stops the zero stripping below: 100.000000 ends as
    // 100, not 1.
    std::snprintf(buf, sizeof buf, "%.6f", bound);
    std::string s = buf;
    // 0.500000 → 0.5, 60.000000 → 60.
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

bool ReadNumber(std::string_view text, const NumberRule& rule, double& out, std::string& reason) {
    const std::string s(text);
    char* end = nullptr;
    const double v = s.empty() ? 0 : std::strtod(s.c_str(), &end);
    // strtod stops at the first character it cannot use: 5s leaves end on the s and is refused.
    const bool parsed = !s.empty() && end && *end == '\0';
    const bool inRange = parsed && std::isfinite(v) &&
                         (rule.aboveLowest ? v > rule.lowest : v >= rule.lowest) &&
                         v <= rule.highest && (!rule.whole || v == std::floor(v));
    // A refusal leaves out as it was and sets only reason.
    if (inRange) {
        out = v;
        return true;
    }
    reason = "'" + s + "' is not " + (rule.whole ? "a whole number " : "a number ") +
             (rule.aboveLowest ? "above " : "from ") + WriteBound(rule.lowest) +
             (rule.aboveLowest ? " and up to " : " to ") + WriteBound(rule.highest) + " (" +
             rule.what + ")";
    return false;
}

}  // namespace sf
