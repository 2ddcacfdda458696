/*
 * Sells the area's cashier from the staff panel. The saved hired flag decides whether the buttons
 * or the tick show, while a press is judged by the live counter and the wallet. The purchase
 * itself is handed to the counter, after which the row is drawn again from the saved flag.
 */
#include "customers/CashierUnlockPanelControl.h"

#include "core/DataManager.h"
#include "core/Keys.h"
#include "core/Wiring.h"
#include "customers/CashCounterManager.h"
#include "money/CashManager.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "services/AudioManager.h"
#include "services/HapticManager.h"
#include "upgrades/RewardedButtonControl.h"
#include "upgrades/UpdateButtonControl.h"

namespace sf {

namespace {
void Show(Component* c, bool on) {
    if (c) c->gameObject->SetActive(on);
}
}  // namespace

void CashierUnlockPanelControl::Awake() {
    // The button gets a copy of the counter's price; a press checks the counter's own.
    if (UnlockButton && cashCounterManager)
        UnlockButton->Price = cashCounterManager->CashierUnlockPrice;
    UpdateButton();
}

// The wired data comes first, then the shared instance; with neither, the row works as area 1.
int CashierUnlockPanelControl::AreaNumber() const {
    const DataManager* d = data ? data : DataManager::Instance;
    return d ? d->areaNumber : 1;
}

void CashierUnlockPanelControl::UpdateButton() {
    const bool bought =
        GetWorld().GetServices().Prefs().GetInt(Keys::CashierHired.For(AreaNumber()), 0) == 1;
    Show(UnlockButton, !bought);
    Show(RewardButton, !bought);
    if (UnlockedTick) UnlockedTick->SetActive(bought);
}

void CashierUnlockPanelControl::OnCashierUnlockButtonPress() {
    if (AudioManager::Instance) AudioManager::Instance->PlaySFX(SFXType::ButtonSound);
    if (HapticManager::instance) HapticManager::instance->PlayHaptic(HapticType::LightImpact);
    if (!cashCounterManager) {
        WiringFault("counter", "the cashier row has no counter");
        return;
    }
    if (cashCounterManager->isCashier) {  // bought already: a second press must not charge again
        UpdateButton();
        return;
    }
    const CashManager* wallet = CashManager::instance;
    // Holding exactly the price is enough: at 200, a wallet of 200 buys and one of 199 returns
    // silently.
    if (!wallet || wallet->money < cashCounterManager->CashierUnlockPrice) return;
    cashCounterManager->UnlockCashier();
    UpdateButton();
}

void CashierUnlockPanelControl::Inspect(Inspector& v) {
    v.Field("UnlockButton", UnlockButton);
    v.Field("RewardButton", RewardButton);
    v.Field("UnlockedTick", UnlockedTick);
    v.Field("cashCounterManager", cashCounterManager);
}

}  // namespace sf
