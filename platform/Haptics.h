// Vibration patterns. The browser backend vibrates; platform/null counts what was played.
#pragma once

#include <cstdint>

namespace sf {

enum class HapticPattern : uint8_t { Light, Medium, Heavy, Success, Failure, Count };

class HapticsOutput {
public:
    virtual ~HapticsOutput() = default;
    // Plays one pattern; an out-of-range value is refused with a line.
    void Play(HapticPattern pattern);

protected:
    virtual void OnPlay(HapticPattern pattern) = 0;
};

}  // namespace sf
