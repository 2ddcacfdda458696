// A pooled bill. It lies on the cash counter's desk or drops from the truck, and flies to
// whoever collects it, crediting the wallet as it sets off.
#pragma once

#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace sf {

class CashCounterManager;
class PlayerManager;

class MoneyManager : public Component {
public:
    PlayerManager* player = nullptr;
    bool fastMove = false;      // not lying on the counter's desk (the truck's bills)
    bool inUse = false;         // pool flag
    bool isTruckMoney = false;  // belongs to the truck money pool
    CashCounterManager* cashCounterManager = nullptr;

    void OnEnable() override;   // finds the scene's player and counter when it has none
    void OnDisable() override;  // pays what it still owes

    // Starts the bill's flight to `Collector`; `isUi` shows a floating amount over the
    // player; the flight ends after `destroyTime` seconds at the latest.
    void SendToPlayer(Transform* Collector, bool isUi, float destroyTime);

    void Inspect(Inspector& v) override;

private:
    Routine MoveFromTo(Transform* collector, bool isUi, float destroyTime);
    void Land(Transform* collector);
    void Credit();
    bool owed_ = false;  // off the desk, not yet credited
    bool flightEnded_ = false;
    bool flying_ = false;
};

}  // namespace sf
