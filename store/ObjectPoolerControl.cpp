/*
 * Fills the assigned pools as the scene wakes, so that later requests mostly reuse existing
 * objects.
 */
#include "store/ObjectPoolerControl.h"

#include "platform/Inspector.h"

namespace sf {

void ObjectPoolerControl::Awake() {
    Instance = this;
    // This may run before the pool's own Awake, which is why MoneyPooler looks up its links on
    // demand.
    if (moneyPooler) moneyPooler->SpawnItems();
    if (moneyPoolerTruck) moneyPoolerTruck->SpawnItems();
    if (customerPooler) customerPooler->SpawnItems();
    if (displayMoneyPooler) displayMoneyPooler->SpawnItems();
}

void ObjectPoolerControl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ObjectPoolerControl::Inspect(Inspector& v) {
    v.Field("moneyPooler", moneyPooler);
    v.Field("moneyPoolerTruck", moneyPoolerTruck);
    v.Field("customerPooler", customerPooler);
    v.Field("displayMoneyPooler", displayMoneyPooler);
}

}  // namespace sf
