#include "services/AnalyticsManager.h"

#include "platform/Inspector.h"

namespace sf {

void AnalyticsManager::SendShelfUnlock(int /*AreaIndex*/, ShelfType /*shelfType*/,
                                       int /*ShelfUnlockPrice*/) {
    ++shelfUnlocks;
}

void AnalyticsManager::Inspect(Inspector& v) {
    v.Field("shelfUnlocks", shelfUnlocks);
}

}  // namespace sf
