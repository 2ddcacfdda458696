/*
 * Manages the rows of the hire list through the designer's records. AssignLogoToPanel copies
 * picture and shelf type into the rows, and UpdateSinglePanel then turns two flags into a row
 * state and has that row draw itself. CheckAssitantButtonAvailablilty decides whether the list is
 * locked, and OnValueChnaged enforces the lock through canMove while the player scrolls.
 */
#include "staff/AssistantUnlockPanelControl.h"

#include "core/DataManager.h"
#include "platform/Inspector.h"
#include "platform/ui/ScrollRect.h"
#include "staff/AssistantPanelControl.h"
#include "upgrades/RewardedButtonControl.h"
#include "upgrades/UpdateButtonControl.h"

namespace sf {

void AssistantUnlockPanelControl::OnEnable() {
    AssignLogoToPanel();
}

// Has to run before a row's EnablePanel, which reads both fields for the picture, the object name
// and the label. Records without a row are skipped.
void AssistantUnlockPanelControl::AssignLogoToPanel() {
    for (const AssistantPanelManager& record : assistantPanelManagers) {
        if (!record.assistantPanelControl) continue;
        record.assistantPanelControl->LogoSprite = record.shelfLogo;
        record.assistantPanelControl->shelfType = record.shelfType;
    }
}

void AssistantUnlockPanelControl::UpdateAllRewardedButton() {
    for (const AssistantPanelManager& record : assistantPanelManagers)
        if (record.assistantPanelControl && record.assistantPanelControl->RewardButton)
            record.assistantPanelControl->RewardButton->UpdateButton();
}

void AssistantUnlockPanelControl::UpdateAllPriceButton() {
    for (const AssistantPanelManager& record : assistantPanelManagers)
        if (record.assistantPanelControl && record.assistantPanelControl->UnlockButton)
            record.assistantPanelControl->UnlockButton->UpdateButton();
    // The cashier's button has no record in the list, so it needs its own call.
    if (cashierButton) cashierButton->UpdateButton();
}

void AssistantUnlockPanelControl::UpdateSinglePanel(ShelfType shelfType, bool assistantUnlocked,
                                                    bool shelfUnlockedLocked, int price) {
    for (const AssistantPanelManager& record : assistantPanelManagers) {
        // The first record with a matching type decides; a later duplicate would not be redrawn.
        if (record.shelfType != shelfType) continue;
        if (!record.assistantPanelControl) return;
        // A hired assistant wins over the shelf flag. With assistantUnlocked false,
        // shelfUnlockedLocked true means the shelf is bought and the hire buttons show; false
        // shows the lock.
        const AssitantPanelState state = assistantUnlocked ? AssitantPanelState::AssitantUnlocked
                                         : shelfUnlockedLocked ? AssitantPanelState::ShelfUnlocked
                                                               : AssitantPanelState::shelfLocked;
        record.assistantPanelControl->EnablePanel(state, price);
        return;
    }
}

void AssistantUnlockPanelControl::CheckAssitantButtonAvailablilty() {
    const DataManager* d = DataManager::Instance;
    // In area 1 with one shelf bought the list is locked and its rows are hidden; the second shelf
    // unlocks it. Other areas, or a missing DataManager, count as unlocked.
    const bool locked = d && d->areaNumber == 1 && d->shelfUnlockNumber < 2;
    if (!locked && scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
    canMove = !locked;
    for (const AssistantPanelManager& record : assistantPanelManagers)
        if (record.assistantPanelControl)
            record.assistantPanelControl->gameObject->SetActive(!locked);
}

// canMove starts false, so the list stays pinned until CheckAssitantButtonAvailablilty has found
// it unlocked.
void AssistantUnlockPanelControl::OnValueChnaged() {
    // The snap back moves the list too, which calls here again: once is enough.
    if (canMove || !scrollRect || snapping_) return;
    snapping_ = true;
    scrollRect->SetVerticalNormalizedPosition(1);
    snapping_ = false;
}

void AssistantUnlockPanelControl::Inspect(Inspector& v) {
    v.Field("canMove", canMove);
    v.Field("rows", static_cast<long long>(assistantPanelManagers.size()));
}

}  // namespace sf
