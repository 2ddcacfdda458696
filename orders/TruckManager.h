// The delivery truck. For now its appear timer, which the save manager writes; orders and
// trips come with the truck.
#pragma once

#include <vector>

#include "core/Products.h"
#include "platform/GameObject.h"

namespace sf {

class ItemPositionControl;

class TruckManager : public Component {
public:
    static inline TruckManager* instance = nullptr;
    int TruckAppearTimer = 30;  // seconds until the next truck
    // The open order: items still wanted of each product (the names are the order's own).
    int appleDemand = 0, milkDemand = 0, waterDemand = 0, ceralDemand = 0, bananaDemand = 0,
        eggDemand = 0, fishDemand = 0, meatDemand = 0;
    static const ProductFields<TruckManager, int> Demands;  // appleDemand …
    int DemandOf(int productIndex) const;                   // 0 outside the eight
    int& Demand(int productIndex);                          // apple's outside the eight

    // Where handed-over items go: in at productStart, along to productEnd, then into a slot.
    Transform* productStart = nullptr;
    Transform* productEnd = nullptr;
    std::vector<Transform*> allChildren;                  // the load slots
    std::vector<ItemPositionControl*> Inventory;          // the items loaded
    int count = 0;                                        // items loaded
    int totalCount = 0;                                   // items the order wants in all
    bool UpperInventory = false, LowerInventory = false;  // the half of the next order

    // The order display, the departure and the arrival come with the truck; for now they
    // only count their calls.
    void UIUpdate();
    void End();
    void CallDeliveryTruck();
    int uiUpdates = 0, ends = 0, calls = 0;

    void Awake() override;
    void OnDestroy() override;
    void Inspect(Inspector& v) override;
};

}  // namespace sf
