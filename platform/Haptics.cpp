// The check in front of every haptics backend.
#include "platform/Haptics.h"

#include <string>

#include "platform/Log.h"

namespace sf {

void HapticsOutput::Play(HapticPattern pattern) {
    if (static_cast<uint8_t>(pattern) >= static_cast<uint8_t>(HapticPattern::Count)) {
        LogLine("haptics",
                "no pattern " + std::to_string(static_cast<int>(pattern)) + "; nothing played");
        return;
    }
    OnPlay(pattern);
}

}  // namespace sf
