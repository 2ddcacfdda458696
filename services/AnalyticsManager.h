// The analytics manager, one for the whole run. For now it only counts the events the game
// reports; building and sending them comes with the analytics.
#pragma once

#include "core/Enums.h"
#include "core/Singleton.h"

namespace sf {

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    void SendShelfUnlock(int AreaIndex, ShelfType shelfType, int ShelfUnlockPrice);
    int shelfUnlocks = 0;
    // "tutorial" with "step_name" "tutorial_step_" and the new TutorialIndex.
    void SendTutorialComplete(int TutorialIndex);

    void Inspect(Inspector& v) override;
};

}  // namespace sf
