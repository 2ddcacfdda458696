#include "customers/CustomerSpawner.h"

#include "customers/CashCounterManager.h"
#include "platform/Inspector.h"

namespace sf {

void CustomerSpawner::Inspect(Inspector& v) {
    v.Field("spawnTime", spawnTime);
    v.Field("StartOnDelay", StartOnDelay);
    v.Field("exit", exit);
    v.Field("cashCounterManager", cashCounterManager);
    v.Field("demand", demand);
}

}  // namespace sf
