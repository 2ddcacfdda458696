/*
 * Fills the three rows of the upgrade tab with what AssistantUpdateManager answers for each kind:
 * price, bar fill and max state. Nothing here watches the levels, so UpdatePanel has to be called
 * again after they change.
 */
#include "staff/AssistantUpgradePanelControl.h"

#include "platform/Inspector.h"
#include "platform/ui/Image.h"
#include "staff/AssistantUpdateManager.h"
#include "upgrades/RewardedButtonControl.h"
#include "upgrades/UpdateButtonControl.h"

namespace sf {

void AssistantUpgradePanelControl::UpdatePanel() {
    AssistantUpdateManager* m = assistantUpdateManager;
    if (!m) return;
    struct Row {
        UpdateButtonControl* button;
        RewardedButtonControl* reward;
        Image* bar;
        GameObject* max;
    };
    // A row's position is the kind number handed to the manager, so the order here must match the
    // manager's numbering.
    const Row rows[] = {
        {SpeedUpdateButton, SpeedRewardButton, SpeedProgressFillBar, SpeedMaxImage},
        {CapacityUpdateButton, CapacityRewardButton, CapacityProgressFillBar, CapacityMaxImage},
        {MagnetUpdateButton, MagnetRewardButton, MagnetProgressFillBar, MagnetMaxImage}};
    for (int kind = 0; kind < 3; ++kind) {
        const Row& r = rows[kind];
        int price = 0;
        const bool priced = m->PriceOf(kind, price);  // a short ladder shows the max state
        // Without a ladder entry the button keeps its old price, which does not show because the
        // row then switches to its max mark.
        if (r.button && priced) {
            r.button->Price = price;
            r.button->UpdateButton();
        }
        if (r.bar) r.bar->fillAmount = m->Fill(kind);
        if (r.reward) r.reward->UpdateButton();
        const bool max = m->ShowsMax(kind) || !priced;
        if (r.button) r.button->gameObject->SetActive(!max);
        if (r.reward) r.reward->gameObject->SetActive(!max);
        if (r.max) r.max->SetActive(max);
    }
}

void AssistantUpgradePanelControl::Inspect(Inspector& v) {
    v.Field("assistantUpdateManager", assistantUpdateManager);
}

}  // namespace sf
