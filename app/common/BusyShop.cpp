#include "app/common/BusyShop.h"

#include "core/DataManager.h"
#include "customers/CustomerController.h"
#include "customers/InitialCustomerManager.h"
#include "platform/World.h"
#include "scenes/BuiltShop.h"
#include "store/ItemPoolControl.h"
#include "store/ObjectPoolerControl.h"
#include "store/ShelfManager.h"

namespace sf {

// A saved game in full swing: every shelf and assistant, spawners at their fastest, a cashier.
void FillTheShop(World& world) {
    WriteBuiltShop(world, 1, 3);
    world.LoadSceneNow(1);
}

namespace {

// What the idle assistants would do: keep every shelf stocked.
void Restock() {
    for (int i = 0; i < kProductCount; ++i) {
        ShelfManager* shelf = DataManager::Instance->ShelfList(static_cast<ProductType>(i));
        if (shelf->count < shelf->Capacity() - 2 && shelf->canGive)
            if (ItemPositionControl* item =
                    ItemPoolControl::Instance->PoolAItem(shelf->productType)) {
                item->gameObject->SetActive(true);
                item->transform().SetLocalScale(Vector3(1.0f));
                shelf->PlaceItem(item);
            }
    }
}

}  // namespace

int CustomersOnTheFloor() {
    int n = 0;
    for (const CustomerController* c : ObjectPoolerControl::Instance->customerPooler->SpawnedItems)
        n += c->inUse ? 1 : 0;
    return n;
}

namespace {

// Keeps about 30 customers in the shop: beyond what the spawners send, one more is placed
// at a shelf, as the area does for its first customers.
void TopUp(World& world) {
    if (CustomersOnTheFloor() >= kBusyShopCustomers) return;
    const auto t = static_cast<ProductType>(world.random.Range(0, kProductCount));
    DataManager::Instance->initialCustomerManager->ActivateInitialCustomer(
        DataManager::Instance->ShelfList(t), t);
}

}  // namespace

void KeepBusy(World& world, int frame) {
    if (frame % 20 == 0) Restock();
    if (frame % 30 == 0) TopUp(world);
}

}  // namespace sf
