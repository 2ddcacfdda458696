// Places the first customer of each shelf. For now it only counts the requests; placing
// customers comes with the customers.
#pragma once

#include <vector>

#include "core/Enums.h"
#include "platform/GameObject.h"

namespace sf {

class ShelfManager;

class CashCounterManager;

class InitialCustomerManager : public Component {
public:
    std::vector<Transform*> InitialCustomerTransforms;  // one start point per product
    Transform* exit = nullptr;  // where these customers leave the shop
    int demand = 2;             // items each of these customers wants
    CashCounterManager* cashCounterManager = nullptr;

    void ActivateInitialCustomer(ShelfManager* shelf, ProductType productType);

    std::vector<ProductType> requested;  // the products asked for, in order

    void Inspect(Inspector& v) override;
};

}  // namespace sf
