// Haptics that only count the patterns played.
#pragma once

#include <array>
#include <cstddef>

#include "platform/Haptics.h"

namespace sf {

class NullHaptics : public HapticsOutput {
public:
    int Count(HapticPattern pattern) const {
        // A negative value would turn into a huge size_t, so the one upper-bound test below
        // rejects it too; HapticPattern::Count is one past the end and gives 0.
        const auto i = static_cast<size_t>(pattern);
        return i < counts_.size() ? counts_[i] : 0;
    }
    int Total() const;
    void Clear() { counts_.fill(0); }

protected:
    void OnPlay(HapticPattern pattern) override { ++counts_[static_cast<size_t>(pattern)]; }

private:
    std::array<int, static_cast<size_t>(HapticPattern::Count)> counts_{};
};

}  // namespace sf
