#include "orders/TruckManager.h"

#include "platform/Inspector.h"

namespace sf {

void TruckManager::Awake() { instance = this; }

void TruckManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

int TruckManager::DemandOf(int i) const {
    const int demands[] = {appleDemand, milkDemand,   waterDemand, ceralDemand,
                           bananaDemand, eggDemand, fishDemand,  meatDemand};
    return i >= 0 && i < 8 ? demands[i] : 0;
}

void TruckManager::Inspect(Inspector& v) { v.Field("TruckAppearTimer", TruckAppearTimer); }

}  // namespace sf
