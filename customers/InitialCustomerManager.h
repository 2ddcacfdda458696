// Places one waiting customer at a bought shelf when the area starts, so the shop is not
// empty; the area state asks for each bought shelf. Unlike the spawners it neither checks the
// shelf's room nor the counter's crowd.
#pragma once

#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/GameObject.h"

namespace sf {

class CashCounterManager;
class ShelfManager;

class InitialCustomerManager : public Component {
public:
    std::vector<Transform*> InitialCustomerTransforms;  // one start point per ProductType
    Transform* exit = nullptr;                          // where these customers leave the shop
    int demand = 2;                                     // items each of these customers wants
    CashCounterManager* cashCounterManager = nullptr;
    // The demand picture of each product, by ProductType; these customers show their
    // shelf's product like the spawners' do.
    std::vector<std::string> demandPictures;

    // Places one customer for the shelf at the product's start point.
    void ActivateInitialCustomer(ShelfManager* shelf, ProductType productType);

    void Awake() override;  // room for a customer per product, placed here
    void Inspect(Inspector& v) override;
};

}  // namespace sf
