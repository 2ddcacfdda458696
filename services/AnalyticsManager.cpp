#include "services/AnalyticsManager.h"

#include "platform/Inspector.h"

namespace sf {

void AnalyticsManager::SendShelfUnlock(int /*AreaIndex*/, ShelfType /*shelfType*/,
                                       int /*ShelfUnlockPrice*/) {
    ++shelfUnlocks;
}

void AnalyticsManager::SendShopUnlock(int /*AreaIndex*/) {
    ++shopUnlocks;
}

void AnalyticsManager::Inspect(Inspector& v) {
    v.Field("shelfUnlocks", shelfUnlocks);
    v.Field("shopUnlocks", shopUnlocks);
}

}  // namespace sf
