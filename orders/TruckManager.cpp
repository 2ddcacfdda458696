#include "orders/TruckManager.h"

#include "core/DataManager.h"
#include "platform/Inspector.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "player/PlayerManager.h"
#include "progression/TutorialManager.h"

namespace sf {

void TruckManager::Awake() {
    instance = this;
}

void TruckManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

using T = TruckManager;
const ProductFields<T, int> T::Demands{{&T::appleDemand, &T::milkDemand, &T::waterDemand,
                                        &T::ceralDemand, &T::bananaDemand, &T::eggDemand,
                                        &T::fishDemand, &T::meatDemand}};

int TruckManager::DemandOf(int i) const {
    return i >= 0 && i < kProductCount ? Demands.Get(*this, static_cast<ProductType>(i)) : 0;
}

int& TruckManager::Demand(int i) {
    return Demands(*this, static_cast<ProductType>(i >= 0 && i < kProductCount ? i : 0));
}

void TruckManager::UIUpdate() {
    ++uiUpdates;
}
void TruckManager::End() {
    ++ends;
}
void TruckManager::CallDeliveryTruck() {
    ++calls;
    // The truck is there 4.5 s after its call: in the first shop, the tutorial's order step.
    GetWorld()
        .Tweens()
        .DelayedCall(
            4.5f,
            [] {
                DataManager* data = DataManager::Instance;
                if (data && data->areaNumber == 1 && data->player && data->player->tutorial)
                    data->player->tutorial->PlayTutorial(6);
            })
        .SetLink(this);
}

void TruckManager::Inspect(Inspector& v) {
    v.Field("TruckAppearTimer", TruckAppearTimer);
    v.Field("count", count);
    v.Field("totalCount", totalCount);
    v.Field("calls", calls);
}

}  // namespace sf
