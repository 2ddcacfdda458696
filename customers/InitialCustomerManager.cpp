/*
 * Puts a pooled customer at a product's start point and starts the same visit a spawned one makes.
 * Wiring is checked before a customer is taken, so a call that fails there leaves the pool as it
 * was.
 */
#include "customers/InitialCustomerManager.h"

#include "core/Wiring.h"
#include "customers/CashCounterManager.h"
#include "customers/CustomerController.h"
#include "platform/Inspector.h"
#include "platform/ui/Image.h"
#include "store/ObjectPoolerControl.h"
#include "store/ShelfManager.h"

namespace sf {

void InitialCustomerManager::Awake() {
    transform().ReserveChildren(transform().ChildCount() + kProductCount);
}

void InitialCustomerManager::ActivateInitialCustomer(ShelfManager* shelf, ProductType productType) {
    // The enum value is the index into both the start points and the pictures, so both lists must
    // follow the order of ProductType.
    const auto index = static_cast<size_t>(productType);
    if (!shelf || index >= InitialCustomerTransforms.size() || !InitialCustomerTransforms[index]) {
        WiringFault("customers", "no shelf or start point for the first customer of product " +
                                     std::to_string(index));
        return;
    }
    ObjectPoolerControl* pools = ObjectPoolerControl::Instance;
    if (!pools || !pools->customerPooler) {
        WiringFault("customers", "there is no customer pool");
        return;
    }
    CustomerController* customer = pools->customerPooler->PoolAItem();
    customer->transform().SetPosition(InitialCustomerTransforms[index]->Position());
    customer->transform().SetParent(&transform());
    customer->cashCounterManager = cashCounterManager;
    customer->exitPoint = exit;
    customer->shelf = shelf;
    customer->demand = demand;
    if (customer->DemandSprite && index < demandPictures.size())
        customer->DemandSprite->sprite = demandPictures[index];
    // EnableCustomer raises the shelf's currentLimit without looking at maxLimit, so this customer
    // takes room from the spawners: with maxLimit 2 and nobody else there, one place is left.
    customer->EnableCustomer(shelf->getPos);
}

void InitialCustomerManager::Inspect(Inspector& v) {
    v.Field("InitialCustomerTransforms", InitialCustomerTransforms);
    v.Field("exit", exit);
    v.Field("demand", demand);
    v.Field("cashCounterManager", cashCounterManager);
}

}  // namespace sf
