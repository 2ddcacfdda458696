// The hire tab's list: one row per shelf type. In the first shop the list stays empty and
// pinned to the top until two shelves are bought.
#pragma once

#include <vector>

#include "core/Enums.h"
#include "platform/GameObject.h"
#include "staff/AssistantPanelManager.h"

namespace sf {

class ScrollRect;
class UpdateButtonControl;

class AssistantUnlockPanelControl : public Component {
public:
    std::vector<AssistantPanelManager> assistantPanelManagers;  // one record per shelf type
    ScrollRect* scrollRect = nullptr;
    bool canMove = false;                          // the list may be scrolled
    UpdateButtonControl* cashierButton = nullptr;  // the cashier's row, refreshed with the rest

    void OnEnable() override;  // AssignLogoToPanel

    void AssignLogoToPanel();
    void UpdateAllRewardedButton();
    // Redraws every row's price button: while the other tab was selected they were switched
    // off and missed the wallet's changes.
    void UpdateAllPriceButton();
    // Redraws the row of that shelf type; nothing without a record for it.
    void UpdateSinglePanel(ShelfType shelfType, bool assistantUnlocked, bool shelfUnlockedLocked,
                           int price);
    void CheckAssitantButtonAvailablilty();
    // Bound to the scroll view: a locked list snaps back to the top.
    void OnValueChnaged();

    void Inspect(Inspector& v) override;

private:
    bool snapping_ = false;
};

}  // namespace sf
