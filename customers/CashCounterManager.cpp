#include "customers/CashCounterManager.h"

#include "core/DataManager.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "player/PlayerManager.h"

namespace sf {

void CashCounterManager::Awake() {
    Instance = this;
    cashCountNumber = GetWorld().GetServices().Prefs().GetInt(DeskKey(), 0);
}

void CashCounterManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string CashCounterManager::DeskKey() const {
    // The area comes through the player's area state: the counter may wake before it.
    const DataManager* data = player && player->data ? player->data : DataManager::Instance;
    const int area = data ? data->areaNumber : 1;
    return gameObject->name + std::to_string(area);
}

void CashCounterManager::SaveCashInDesk() {
    GetWorld().GetServices().Prefs().SetInt(DeskKey(), static_cast<int32_t>(Moneys.size()));
}

void CashCounterManager::Inspect(Inspector& v) {
    v.Field("customers", static_cast<long long>(customers.size()));
    v.Field("Moneys", static_cast<long long>(Moneys.size()));
    v.Field("isCashier", isCashier);
    v.Field("cashCountNumber", cashCountNumber);
    v.Field("canCollectMoney", canCollectMoney);
    v.Field("CashierUnlockPrice", CashierUnlockPrice);
}

}  // namespace sf
