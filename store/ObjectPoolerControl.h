// The scene's other pools: customers' bills, the truck's bills, customers, floating amounts.
#pragma once

#include "store/CustomerPooler.h"
#include "store/DisplayMoneyPooler.h"
#include "store/MoneyPooler.h"

namespace sf {

class ObjectPoolerControl : public Component {
public:
    static inline ObjectPoolerControl* Instance = nullptr;
    MoneyPooler* moneyPooler = nullptr;       // bills paid by customers at the counter
    MoneyPooler* moneyPoolerTruck = nullptr;  // bills paid by the delivery truck
    CustomerPooler* customerPooler = nullptr;
    DisplayMoneyPooler* displayMoneyPooler = nullptr;  // floating "+$" amounts

    void Awake() override;  // becomes Instance and fills the four pools in field order
    void OnDestroy() override;
    void Inspect(Inspector& v) override;
};

}  // namespace sf
