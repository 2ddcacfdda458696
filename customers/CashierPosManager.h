// The marker of the cashier's place beside the counter: a trigger volume tagged "cashier".
// While its counter has no cashier, the player steers the tutorial's aura by it.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class CashCounterManager;

class CashierPosManager : public Component {
public:
    CashCounterManager* cashCounter = nullptr;  // the counter whose cashier stands here

    void Inspect(Inspector& v) override;
};

}  // namespace sf
