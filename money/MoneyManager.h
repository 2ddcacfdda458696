// A pooled bill. For now its pool fields; its flight to the collector comes with the wallet.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class CashCounterManager;
class PlayerManager;

class MoneyManager : public Component {
public:
    bool fastMove = false;      // not lying on the counter's desk (the truck's bills)
    bool inUse = false;         // pool flag
    bool isTruckMoney = false;  // belongs to the truck money pool
    CashCounterManager* cashCounterManager = nullptr;
    PlayerManager* player = nullptr;

    void Inspect(Inspector& v) override;
};

}  // namespace sf
