// CashCounterManager: the shop's cash counter. Customers with their items queue in front of
// it; serving one makes it leave three bills, which jump onto a stack on the desk, and sends
// it out. The player, standing at the counter, serves the queue and collects the desk; a
// cashier, bought once per area, serves every arriving customer by itself and, once the next
// shop is open on the map, collects the desk too. The desk's bills are saved by number and
// put back when the area loads.
//
// Serving and collecting never run together: `isOccupied` admits one routine at a time and
// the others wait frame by frame.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace sf {

class CameraFollower;
class CustomerController;
class MoneyManager;
class PlayerManager;
class StaffPanelControl;

class CashCounterManager : public Component {
public:
    static inline CashCounterManager* Instance = nullptr;

    std::vector<CustomerController*> customers;  // the queue, in order of arrival
    Transform* firstPose = nullptr;              // the base of the desk stack
    std::vector<MoneyManager*> Moneys;           // bills on the desk, in stacking order
    bool isOccupied = false;                     // a serving or collecting routine is at work
    bool ismoneyMove = false;                    // a collecting routine is at work
    bool isCashier = false;                      // the area's cashier is hired
    PlayerManager* player = nullptr;             // gives the area number and the tutorial
    GameObject* cashier = nullptr;               // the cashier figure
    int CashierUnlockPrice = 200;
    StaffPanelControl* staffPanel = nullptr;  // closed when the cashier is bought
    int cashCountNumber = 0;                  // the saved number of desk bills, read at creation
    bool canCollectMoney = false;  // the cashier collects the desk; the player leaves it alone

    // Lifecycle.
    void Awake() override;  // reads the cashier and the saved desk count
    void Start() override;  // decides who collects; puts the saved bills back on the desk
    void OnDestroy() override;

    // The queue and the desk.
    void AddCustomer(CustomerController* customerToAdd);
    // Puts a bill on the desk stack with a jump onto its place.
    void AddMoney(MoneyManager* money);
    // Serves the first customer in the queue, if any (timed).
    Routine GetCash();
    // Sends every desk bill, top first, flying to the collector (timed).
    Routine GetMoney(Transform* Collector, bool isUi, float destroyTime);

    // Buys the cashier; the caller has checked the wallet.
    void UnlockCashier();

    // Stores the number of desk bills under the counter object's name + the area number.
    void SaveCashInDesk();
    std::string DeskKey() const;

    // Where bill number k of the desk lies: three side by side, in layers.
    Vector3 StackPlace(size_t k) const;

    void Inspect(Inspector& v) override;

private:
    struct Hold;

    int AreaNumber() const;
    bool NextShopOpen() const;
    void RestoreDesk(int bills);
    void RevealCashier();
    void ShowOnCamera(Transform* target, float smoothTime);

    CameraFollower* cam = nullptr;  // the main camera's follower, which shows the new cashier
};

}  // namespace sf
