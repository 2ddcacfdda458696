// The cashier's row of the staff panel: a price button that buys the cashier, a rewarded
// cash button beside it while the cashier is not bought, and a tick once it is.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class CashCounterManager;
class DataManager;
class RewardedButtonControl;
class UpdateButtonControl;

class CashierUnlockPanelControl : public Component {
public:
    UpdateButtonControl* UnlockButton = nullptr;    // buys the cashier for money
    RewardedButtonControl* RewardButton = nullptr;  // money for an ad, while not bought
    GameObject* UnlockedTick = nullptr;             // shown once the cashier is bought
    CashCounterManager* cashCounterManager = nullptr;
    DataManager* data = nullptr;  // gives the area number

    void Awake() override;  // prices the button from the counter, then UpdateButton

    // Shows the buttons or the tick, by the saved cashier of the area.
    void UpdateButton();
    // Bound to the price button: buys the cashier when the wallet holds its price.
    void OnCashierUnlockButtonPress();

    void Inspect(Inspector& v) override;

private:
    int AreaNumber() const;
};

}  // namespace sf
