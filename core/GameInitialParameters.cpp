/*
 * Writes the truck key's fallback into the preferences of areas 1 to 3 on waking, replacing any
 * stored countdown.
 */
#include "core/GameInitialParameters.h"

#include "core/Keys.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace sf {

void GameInitialParameters::Awake() {
    GetWorld().DontDestroyOnLoad(gameObject);
    PrefStore& prefs = GetWorld().GetServices().Prefs();
    for (int area = 1; area <= 3; ++area)
        prefs.SetInt(Keys::TruckAppearTime.For(area), Keys::TruckAppearTime.Int());
}

}  // namespace sf
