// The fixture of the customer tests: the real shop areas on simulated time, 50 frames a
// second, with helpers that place customers and run until something has happened.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/DataManager.h"
#include "core/SaveManager.h"
#include "customers/CashCounterManager.h"
#include "customers/CustomerController.h"
#include "customers/CustomerSpawner.h"
#include "customers/InitialCustomerManager.h"
#include "money/CashManager.h"
#include "money/MoneyManager.h"
#include "platform/Log.h"
#include "platform/NavMeshAgent.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "scenes/Scenes.h"
#include "store/ItemPoolControl.h"
#include "store/ItemPositionControl.h"
#include "store/ObjectPoolerControl.h"
#include "store/ShelfManager.h"

namespace sf {

class ShopFloor : public ::testing::Test {
protected:
    static constexpr int64_t kFrame = kTicksPerSecond / 50;
    static constexpr float kStep = 0.02f;

    ShopFloor() { RegisterGameScenes(world); }

    // Loads a shop area and runs past a first entry's reset and reload.
    void Enter(int area = 1) {
        world.LoadSceneNow(area);
        Run(0.06);
    }
    // Starts the game from the start-up scene (sounds and haptics live there) into area 1.
    void EnterFromStartup() {
        world.LoadSceneNow(0);
        Run(0.1);
    }
    // Leaves a saved area 1 with the apple shelf and `bought` more shelves.
    void SaveArea1(int bought) {
        Enter(1);
        Data().shelfUnlockNumber = bought;
        for (int i = 0; i < kProductCount; ++i)
            Data().ShelfUnlocked(static_cast<ProductType>(i)) = i <= bought;
        SaveManager::Instance->SaveData();
    }

    void Run(double seconds) {
        const long frames = std::lround(seconds * 50);
        for (long i = 0; i < frames; ++i) world.Tick(kFrame);
    }
    // Runs frame by frame until `done` holds; the seconds it took, or -1 past `limit`.
    template <typename F>
    double RunUntil(F&& done, double limit) {
        for (double t = 0; t <= limit; t += kStep) {
            if (done()) return t;
            world.Tick(kFrame);
        }
        return -1;
    }

    DataManager& Data() { return *DataManager::Instance; }
    CashCounterManager& Counter() { return *CashCounterManager::Instance; }
    CustomerPooler& CustomerPool() { return *ObjectPoolerControl::Instance->customerPooler; }
    MoneyPooler& BillPool() { return *ObjectPoolerControl::Instance->moneyPooler; }
    ShelfManager& Apple() { return *Data().AppleList; }
    PrefStore& Prefs() { return world.GetServices().Prefs(); }

    std::vector<CustomerController*> InUse() {
        std::vector<CustomerController*> out;
        for (CustomerController* c : CustomerPool().SpawnedItems)
            if (c->inUse) out.push_back(c);
        return out;
    }
    // The customer that the last spawn or placement took from the pool.
    CustomerController* Newest() {
        const auto& all = CustomerPool().SpawnedItems;
        return all[static_cast<size_t>(CustomerPool().currentItemIndex - 1) % all.size()];
    }
    // Sends a customer that already carries its items towards the counter from `from`.
    CustomerController* SendToCounter(const Vector3& from) {
        CustomerController* c = CustomerPool().PoolAItem();
        c->transform().SetPosition(from);
        c->cashCounterManager = &Counter();
        c->exitPoint = Data().c2->exit;
        c->shelf = &Apple();
        c->demand = 2;
        c->gameObject->SetActive(true);
        c->StartRoutine(c->MoveToCashCounter());
        return c;
    }
    // A point on the open floor in front of the counter, `metres` from its centre.
    Vector3 InFrontOfCounter(float metres, float sideways = 0) {
        return Counter().transform().Position() + Vector3(sideways, 0, metres);
    }
    // Puts `n` bills on the desk as customers' payments do.
    void PayBills(int n) {
        for (int i = 0; i < n; ++i) {
            MoneyManager* bill = BillPool().PoolAItem();
            bill->gameObject->SetActive(true);
            Counter().AddMoney(bill);
        }
    }
    // Puts an item of the shelf's product on it, as a filler does.
    void Restock(ShelfManager& shelf, int n) {
        for (int i = 0; i < n; ++i) {
            ItemPositionControl* item = ItemPoolControl::Instance->PoolAItem(shelf.productType);
            item->gameObject->SetActive(true);
            shelf.PlaceItem(item);
        }
    }
    // Close to the stand point and standing, as a waiting customer does.
    static bool Standing(const CustomerController& c) {
        return c.agent->speed == 0 && c.destination &&
               glm::distance(c.transform().Position(), c.destination->Position()) < 2.5f;
    }

    World world;
};

}  // namespace sf
