// Haptics in the browser: each pattern is a short vibration through navigator.vibrate. Where
// the browser cannot vibrate (desktops, iOS) or will not yet (no touch so far), nothing
// happens and nothing is said. Only in the browser build.
#pragma once

#include "platform/Haptics.h"

namespace sf {

class WebHaptics : public HapticsOutput {
protected:
    void OnPlay(HapticPattern pattern) override;
};

}  // namespace sf
