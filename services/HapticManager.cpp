/*
 * Translates the game's haptic kinds into platform patterns and plays them. The preference is read
 * on every call and not cached, so a change of the vibration toggle counts from the next haptic
 * on.
 */
#include "services/HapticManager.h"

#include "core/Keys.h"
#include "platform/Haptics.h"
#include "platform/Inspector.h"
#include "platform/Services.h"

namespace sf {

namespace {
HapticPattern PatternOf(HapticType kind) {
    switch (kind) {
        case HapticType::LightImpact:
            return HapticPattern::Light;
        case HapticType::MediumImpact:
            return HapticPattern::Medium;
        case HapticType::HeavyImpact:
            return HapticPattern::Heavy;
        case HapticType::Success:
            return HapticPattern::Success;
        case HapticType::Failure:
            return HapticPattern::Failure;
    }
    // Reached by a value outside the five cases. Count serves as "no pattern", and PlayHaptic
    // returns on it before anything is sent to the device.
    return HapticPattern::Count;
}
}  // namespace

void HapticManager::Start() {
    initialised = true;
}

void HapticManager::PlayHaptic(HapticType kind) {
    Services& services = GetWorld().GetServices();
    if (services.Prefs().GetInt(Keys::Haptic.Name()) == 1) return;
    const HapticPattern pattern = PatternOf(kind);
    if (pattern == HapticPattern::Count) return;
    services.Haptics().Play(pattern);
}

void HapticManager::Inspect(Inspector& v) {
    v.Field("initialised", initialised);
}

}  // namespace sf
