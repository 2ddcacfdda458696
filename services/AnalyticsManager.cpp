#include "services/AnalyticsManager.h"

#include <string>

#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace sf {

void AnalyticsManager::SendShelfUnlock(int /*AreaIndex*/, ShelfType /*shelfType*/,
                                       int /*ShelfUnlockPrice*/) {
    ++shelfUnlocks;
}

void AnalyticsManager::SendTutorialComplete(int TutorialIndex) {
    GetWorld().GetServices().Analytics().LogEvent(
        "tutorial", {{"step_name", "tutorial_step_" + std::to_string(TutorialIndex)}});
}

void AnalyticsManager::Inspect(Inspector& v) {
    v.Field("shelfUnlocks", shelfUnlocks);
}

}  // namespace sf
