// The delivery truck. For now its appear timer, which the save manager writes; orders and
// trips come with the truck.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class TruckManager : public Component {
public:
    static inline TruckManager* instance = nullptr;
    int TruckAppearTimer = 30;  // seconds until the next truck
    // The open order: items still wanted of each product (the names are the order's own).
    int appleDemand = 0, milkDemand = 0, waterDemand = 0, ceralDemand = 0, bananaDemand = 0,
        eggDemand = 0, fishDemand = 0, meatDemand = 0;
    int DemandOf(int productIndex) const;

    void Awake() override;
    void OnDestroy() override;
    void Inspect(Inspector& v) override;
};

}  // namespace sf
