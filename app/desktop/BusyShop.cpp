#include "app/desktop/BusyShop.h"

#include <string>

#include "core/DataManager.h"
#include "customers/CustomerController.h"
#include "customers/InitialCustomerManager.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "store/ItemPoolControl.h"
#include "store/ObjectPoolerControl.h"
#include "store/ShelfManager.h"

namespace sf {

// A saved game in full swing: every shelf and assistant, spawners at their fastest, a cashier.
void FillTheShop(World& world) {
    SaveStore& saves = world.GetServices().Saves();
    PrefStore& prefs = world.GetServices().Prefs();
    for (const char* p : {"apple", "milk", "water", "cereal", "banana", "egg", "fish", "meat"}) {
        saves.SetBool(std::string(p) + "1", true);
        saves.SetBool(std::string(p) + "d1", true);
    }
    saves.SetInt("unlockNum1", kProductCount - 1);
    saves.SetFloat("c11", 3);
    saves.SetFloat("c21", 3);
    prefs.SetInt("FirstCustomer", 1);
    prefs.SetInt("Cashier1", 1);
    prefs.SetInt("Area2", 1);  // the next shop is open: the cashier collects the desk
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
