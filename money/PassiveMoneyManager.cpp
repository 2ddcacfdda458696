/*
 * Credits CashManager once a second with what the other shops earn. Awake stores the scene's build
 * index and Start launches the routine, which works out its rate from that index before it enters
 * its endless loop, so Awake has to come first.
 */
#include "money/PassiveMoneyManager.h"

#include "core/KeyText.h"
#include "core/Keys.h"
#include "money/CashManager.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace sf {

int PassiveMoneyManager::IncomePerSecond(const SaveStore& save, const PrefStore& prefs,
                                         int loadedArea) {
    int income = 0;
    for (int k = 1; k <= 3; ++k) {
        if (k == loadedArea) continue;
        const int cashier = prefs.GetInt(KeyText(Keys::CashierHired, k), 0) == 1 ? 1 : 0;
        const int assistants = save.GetInt(KeyText(Keys::AssistantsUnlocked, k), 0);
        const int shelves = save.GetInt(KeyText(Keys::ShelvesBought, k), 0);
        // The division rounds down, so shelves count in pairs with an odd one rounded up: area 2
        // with a cashier, 3 assistants and 5 shelves gives 2 × 1 × (3 + 3) = 12, and without the
        // cashier 0.
        income += k * cashier * (assistants + (shelves + 1) / 2);
    }
    return income;
}

void PassiveMoneyManager::Awake() {
    currentLoadedArea = gameObject->GetScene().buildIndex;
}

void PassiveMoneyManager::Start() {
    StartRoutine(GeneratePassiveMoney());
}

Routine PassiveMoneyManager::GeneratePassiveMoney() {
    Services& services = GetWorld().GetServices();
    income_ = IncomePerSecond(services.Saves(), services.Prefs(), currentLoadedArea);
    while (true) {
        co_await WaitForSeconds{1};
        // Paid also when it is 0: the balance is saved and shown every second either way.
        if (CashManager::instance) {
            CashManager::instance->UpdateMoney(income_, IncomeSource::Passive);
            paid_ += income_;
        }
    }
}

void PassiveMoneyManager::Inspect(Inspector& v) {
    v.Field("currentLoadedArea", currentLoadedArea);
    v.Field("income", income_);
    v.Field("paid", paid_);
}

}  // namespace sf
