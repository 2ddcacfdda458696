/*
 * Range-checks level and stored numbers, logging a bad one and carrying on: a failed ladder read
 * returns false, a negative counter becomes 0.
 */
#include "platform/PriceLadder.h"

#include <string>

#include "platform/Log.h"

namespace sf {

// A failed read leaves `price` untouched, so use it only after true; with 3 entries, k = 2
// succeeds and k = 3 fails.
bool PriceLadder::Read(const std::vector<int>& ladder, int k, int& price) const {
    if (k >= 0 && k < static_cast<int>(ladder.size())) {
        price = ladder[static_cast<size_t>(k)];
        return true;
    }
    if (!reported_) {
        reported_ = true;
        LogLine("levels", std::string(name_) + " has " + std::to_string(ladder.size()) +
                              " entries and no entry " + std::to_string(k) +
                              "; the row shows its max state");
    }
    return false;
}

int ReadStepCounter(std::string_view key, int stored) {
    if (stored >= 0) return stored;
    LogLine("levels", "step counter '" + std::string(key) + "' is " + std::to_string(stored) +
                          "; counted as 0");
    return 0;
}

}  // namespace sf
