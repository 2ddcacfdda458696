// The delivery truck: online orders of a shop area. A truck is called (by its appear timer,
// by the shelf unlock for the area's first one, or at start when one was left waiting), drives
// from `start1` to the hold of its order's half, waits with an order of two to four open
// products while the player loads it (PlayerManager::MoveItemToTruck), pays a heap of bills
// and drives off to `end1`; the next one comes 101 s after the payment.
//
// Orders come from the upper half of the range (apple, milk, water, cereal) or the lower half
// (banana, egg, fish, meat); below five shelves bought always the upper, then alternating
// after each order up to seven bought, and above seven the half stays.
#pragma once

#include <string>
#include <vector>

#include "core/Products.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace sf {

class Animator;
class DataManager;
class ItemPositionControl;
class MoneyManager;
class SaveStore;
class ShelfManager;
class TruckItemDisplayControl;
class TutorialManager;

class TruckManager : public Component {
public:
    static inline TruckManager* instance = nullptr;

    // The trip: from start1 to the hold of the order's half, away to end1.
    Transform *start1 = nullptr, *end1 = nullptr;
    Transform *hold1 = nullptr, *hold2 = nullptr;  // the holds of the upper and lower half
    Transform *start = nullptr, *end = nullptr, *hold = nullptr;  // the current trip's
    GameObject* belt = nullptr;  // turned about its depth axis at arrival and departure
    Animator* anim = nullptr;    // triggers "wave" (arrived) and "sit" (leaving)

    // Loading (the player's side is PlayerManager::MoveItemToTruck).
    std::vector<Transform*> allChildren;          // load slots: loaded item k goes to slot k
    std::vector<ItemPositionControl*> Inventory;  // items loaded on this trip
    int count = 0;                                // items loaded on this trip
    int totalCount = 0;                           // items in the order
    Transform* productStart = nullptr;            // a loaded item travels in through these
    Transform* productEnd = nullptr;

    // The order.
    std::vector<ShelfManager*> shelfs;  // candidates, shuffled; the first ar.size() are ordered
    std::vector<int> ar;                // amounts of the order, entry i for shelfs[i]
    ShelfManager *AppleList = nullptr, *MilkList = nullptr, *WaterList = nullptr,
                 *CerealList = nullptr, *BananaList = nullptr, *EggList = nullptr,
                 *FishList = nullptr, *MeatList = nullptr;
    // Pieces of each product still to be loaded (the names are the order's own).
    int appleDemand = 0, milkDemand = 0, waterDemand = 0, ceralDemand = 0, bananaDemand = 0,
        eggDemand = 0, fishDemand = 0, meatDemand = 0;
    std::string appleI, milkI, waterI, cerealI, bananaI, eggI, fishI, meatI;  // pictures
    bool UpperInventory = false, LowerInventory = false;  // the half of the next order

    // The display and the rest of the scene.
    std::vector<TruckItemDisplayControl*> truckItemDisplayControls;  // at least four
    GameObject* canvas = nullptr;  // the order display's canvas on the truck
    TutorialManager* tutorial = nullptr;
    DataManager* data = nullptr;
    GameObject* indicator = nullptr;    // the on-screen pointer, shown while the truck is there
    std::vector<MoneyManager*> Moneys;  // the payment being handed out
    int TruckAppearTimer = 30;          // seconds until the next truck; 0 … kMaxAppearTime

    // The model's wheels, turned by the distance driven.
    std::vector<GameObject*> wheels;
    float wheelRadius = 0.45f;  // metres

    static constexpr int kMaxAppearTime = 100;  // the longest the game ever sets (after End)

    // Per product, in product order.
    static const ProductFields<TruckManager, int> Demands;            // appleDemand …
    static const ProductFields<TruckManager, ShelfManager*> Shelves;  // AppleList …
    static const ProductFields<TruckManager, std::string> Pictures;   // appleI …
    int DemandOf(int productIndex) const;                             // 0 outside the eight
    int& Demand(int productIndex);                                    // apple's outside them
    ShelfManager* ShelfOf(int productIndex) const;                    // null outside them

    // Operations.
    void CallDeliveryTruck();  // makes up a new order and brings the truck in
    void UIUpdate();           // redraws the order display from the demands
    void End();                // pays, leaves and starts the appear timer
    void Rearrange();          // puts item k of Inventory at slot k
    Routine TruckHorn();
    Routine DeliveryTruckTimer();
    Routine GetMoney(Transform* Collector, bool isUi, float destroyTime);

    // Trucks come to `area` unless the player has moved on to the next area.
    static bool TrucksCanCome(const SaveStore& saves, int area);
    bool TruckPresent() const { return truckPresent; }  // arrived and honking

    // Lifecycle.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Inspect(Inspector& v) override;

private:
    int Area() const;
    void ChooseHalf();
    void NextHalf();
    void SetPresent(bool present);
    void Arrive();
    void ReadAppearTimer();
    void StartTimer();  // the appear timer, unless it already runs

    bool truckPresent = false;
    bool timerRunning_ = false;
    RoutineHandle timer_;
    std::string endId_;  // "end" + the object's name: the drive away
    Vector3 lastPosition_{0.0f};
};

}  // namespace sf
