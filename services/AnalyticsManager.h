// The analytics manager, one for the whole run. For now it only counts the events the game
// reports; building and sending them comes with the analytics.
#pragma once

#include "core/Enums.h"
#include "core/Singleton.h"

namespace sf {

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    void SendShelfUnlock(int AreaIndex, ShelfType shelfType, int ShelfUnlockPrice);
    void SendShopUnlock(int AreaIndex);
    int shelfUnlocks = 0;
    int shopUnlocks = 0;

    void Inspect(Inspector& v) override;
};

}  // namespace sf
