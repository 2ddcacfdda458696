// The cash counter. For now the fields the area state, the pools and the save use, and the
// saving of the desk's bills; serving, queueing and collecting come with the customers.
#pragma once

#include <vector>

#include "platform/GameObject.h"

namespace sf {

class CustomerController;
class MoneyManager;
class PlayerManager;

class CashCounterManager : public Component {
public:
    static inline CashCounterManager* Instance = nullptr;
    std::vector<CustomerController*> customers;  // the queue, in order of arrival
    Transform* firstPose = nullptr;              // the base of the desk stack
    std::vector<MoneyManager*> Moneys;           // bills on the desk, in stacking order
    bool isOccupied = false;
    bool ismoneyMove = false;
    bool isCashier = false;
    PlayerManager* player = nullptr;
    GameObject* cashier = nullptr;   // the cashier figure
    int CashierUnlockPrice = 200;
    int cashCountNumber = 0;         // the saved number of desk bills
    bool canCollectMoney = false;

    void Awake() override;
    void OnDestroy() override;

    // Stores the number of desk bills under the counter object's name + the area number.
    void SaveCashInDesk();
    std::string DeskKey() const;

    void Inspect(Inspector& v) override;
};

}  // namespace sf
