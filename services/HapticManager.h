// HapticManager: plays the five haptic patterns unless vibration is switched off
// (preference "Haptic" = 1). One instance lives for the whole run.
#pragma once

#include "core/Enums.h"
#include "core/Singleton.h"

namespace sf {

class HapticManager : public Singleton<HapticManager> {
public:
    void Start() override;  // initialises the haptics library
    void PlayHaptic(HapticType kind);
    bool initialised = false;

    void Inspect(Inspector& v) override;
};

}  // namespace sf
