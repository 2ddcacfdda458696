/*
 * Redraws a price label and picture from Price and the wallet's balance when the money event fires
 * or the owner calls UpdateButton. Changing Price alone redraws nothing.
 */
#include "upgrades/UpdateButtonControl.h"

#include <string>

#include "money/CashManager.h"
#include "platform/Inspector.h"
#include "platform/ui/Text.h"

namespace sf {

void UpdateButtonControl::OnEnable() {
    CashManager::OnMoneyIncreased.Subscribe(this, [this] { OnMoneycreased(); });
}

void UpdateButtonControl::OnDisable() {
    CashManager::OnMoneyIncreased.Unsubscribe(this);
}

void UpdateButtonControl::OnMoneycreased() {
    UpdateButton();
}

void UpdateButtonControl::UpdateButton() {
    if (PriceText) {
        PriceText->text = "$";
        PriceText->text += std::to_string(Price);
    }
    const CashManager* wallet = CashManager::instance;
    // Without a wallet the balance counts as 0, so a price of 5 shows NoCashSprite but a price of
    // 0 still shows HasCashSprite.
    const int money = wallet ? wallet->money : 0;
    ShowPicture(ButtonImage, money < Price ? NoCashSprite : HasCashSprite);
}

bool UpdateButtonControl::Affordable() const {
    return Shows(ButtonImage, HasCashSprite);
}

void UpdateButtonControl::Inspect(Inspector& v) {
    v.Field("Price", Price);
    v.Field("affordable", Affordable());
}

}  // namespace sf
