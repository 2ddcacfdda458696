#include "money/MoneyManager.h"

#include "customers/CashCounterManager.h"
#include "player/PlayerManager.h"

#include "platform/Inspector.h"

namespace sf {

void MoneyManager::Inspect(Inspector& v) {
    v.Field("fastMove", fastMove);
    v.Field("inUse", inUse);
    v.Field("isTruckMoney", isTruckMoney);
    v.Field("cashCounterManager", cashCounterManager);
    v.Field("player", player);
}

}  // namespace sf
