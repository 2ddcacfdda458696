/*
 * Holds the balance and passes every change through UpdateMoney, which books it, saves it, redraws
 * the text and then tells the listeners. Awake loads the balance before Start announces it with a
 * change of 0.
 */
#include "money/CashManager.h"

#include "core/Keys.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/ui/Text.h"

namespace sf {

void CashManager::Awake() {
    instance = this;
    OnMoneyIncreased.Reserve(64);  // buttons listen while shown: opening a panel grows nothing
    money = GetWorld().GetServices().Saves().GetInt(Keys::Money.Name(), Keys::Money.Int());
    ShowMoney();
}

void CashManager::Start() {
    UpdateMoney(0);
}

void CashManager::OnDestroy() {
    // Only the current wallet clears the pointer, so a newer one that has already taken over stays
    // registered.
    if (instance == this) instance = nullptr;
}

void CashManager::UpdateMoney(int amount, IncomeSource source) {
    money += amount;
    if (amount >= 0) {
        totalCredited += amount;
        creditedBy[static_cast<int>(source)] += amount;
    } else
        totalSpent -= amount;
    GetWorld().GetServices().Saves().SetInt(Keys::Money.Name(), money);
    ShowMoney();
    // Fired last, so listeners find the new balance already set and saved.
    OnMoneyIncreased.Invoke();
}

void CashManager::ShowMoney() {
    if (moneyText) moneyText->text = std::to_string(money);
}

void CashManager::Inspect(Inspector& v) {
    v.Field("money", money);
    v.Field("increaseAmount", increaseAmount);
    v.Field("totalCredited", totalCredited);
    v.Field("totalSpent", totalSpent);
}

}  // namespace sf
