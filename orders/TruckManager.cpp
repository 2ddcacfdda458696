#include "orders/TruckManager.h"

#include "platform/Inspector.h"

namespace sf {

void TruckManager::Awake() {
    instance = this;
}

void TruckManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

int TruckManager::DemandOf(int i) const {
    const int demands[] = {appleDemand,  milkDemand, waterDemand, ceralDemand,
                           bananaDemand, eggDemand,  fishDemand,  meatDemand};
    return i >= 0 && i < 8 ? demands[i] : 0;
}

int& TruckManager::Demand(int i) {
    int* demands[] = {&appleDemand,  &milkDemand, &waterDemand, &ceralDemand,
                      &bananaDemand, &eggDemand,  &fishDemand,  &meatDemand};
    return *demands[i >= 0 && i < 8 ? i : 0];
}

void TruckManager::UIUpdate() {
    ++uiUpdates;
}
void TruckManager::End() {
    ++ends;
}
void TruckManager::CallDeliveryTruck() {
    ++calls;
}

void TruckManager::Inspect(Inspector& v) {
    v.Field("TruckAppearTimer", TruckAppearTimer);
    v.Field("count", count);
    v.Field("totalCount", totalCount);
    v.Field("calls", calls);
}

}  // namespace sf
