// Saved upgrade values pulled back into their ladder's range, for the player's and the
// assistants' upgrades alike.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/Log.h"

namespace sf {

// Puts `value` back into `low` … `high` (either order; NaN goes to the lower mark) with one
// line on the `channel` naming `what`. A value only a float rounding step past a mark (the
// upgrades add their steps in floats) is put on the mark quietly.
template <typename T>
void ClampSaved(std::string_view channel, const std::string& what, T& value, T low, T high) {
    if (low > high) std::swap(low, high);
    if (value >= low && value <= high) return;
    const T was = value;
    value = value > high ? high : low;
    const T slack = static_cast<T>((high - low) * 1e-4);
    if (was >= low - slack && was <= high + slack) return;
    LogLine(channel, "saved " + what + " " + std::to_string(was) + " is outside " +
                         std::to_string(low) + " … " + std::to_string(high) + "; using " +
                         std::to_string(value));
}

}  // namespace sf
