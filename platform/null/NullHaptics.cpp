// Counting haptics.
#include "platform/null/NullHaptics.h"

namespace sf {

int NullHaptics::Total() const {
    int n = 0;
    for (const int c : counts_) n += c;
    return n;
}

}  // namespace sf
