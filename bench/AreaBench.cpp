// Shop area 1 in full swing: all eight shelves bought, the eight assistants standing idle,
// both spawners at 3 s, a cashier serving and collecting, 30 customers on the floor, shelves
// restocked as assistants would. Reports time per frame (median and
// 99th percentile over a minute of play), heap allocations per frame after warm-up, and
// simulated seconds per wall second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/sim/AllocationCounter.h"
#include "core/DataManager.h"
#include "customers/CustomerSpawner.h"
#include "customers/InitialCustomerManager.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "scenes/Scenes.h"
#include "store/ItemPoolControl.h"
#include "store/ObjectPoolerControl.h"
#include "store/ShelfManager.h"

namespace sf {
namespace {

struct BusyShop {
    World world;

    BusyShop() {
        RegisterGameScenes(world);
        world.LoadSceneNow(1);  // the first-run reset, then a saved game in full swing
        for (int i = 0; i < 2; ++i) Tick();
        SaveStore& saves = world.GetServices().Saves();
        PrefStore& prefs = world.GetServices().Prefs();
        for (const char* p : {"apple", "milk", "water", "cereal", "banana", "egg", "fish", "meat"}) {
            saves.SetBool(std::string(p) + "1", true);
            saves.SetBool(std::string(p) + "d1", true);
        }
        saves.SetInt("unlockNum1", 7);
        saves.SetFloat("c11", 3);
        saves.SetFloat("c21", 3);
        prefs.SetInt("FirstCustomer", 1);
        prefs.SetInt("Cashier1", 1);
        prefs.SetInt("Area2", 1);  // the next shop is open: the cashier collects the desk
        world.LoadSceneNow(1);
        for (int i = 0; i < 2; ++i) Tick();
    }

    void Tick() { world.Tick(kTicksPerSecond / 60); }

    // What the assistants do: keep every shelf stocked.
    void Restock() {
        for (int i = 0; i < kProductCount; ++i) {
            ShelfManager* shelf = DataManager::Instance->ShelfList(static_cast<ProductType>(i));
            if (shelf->count < shelf->Capacity() - 2 && shelf->canGive)
                if (ItemPositionControl* item = ItemPoolControl::Instance->PoolAItem(shelf->productType)) {
                    item->gameObject->SetActive(true);
                    item->transform().SetLocalScale(Vector3(1.0f));
                    shelf->PlaceItem(item);
                }
        }
    }

    // Keeps about 30 customers in the shop: beyond what the spawners send, one more is placed
    // at a shelf, as the area does for its first customers.
    void TopUp() {
        if (CustomersOnTheFloor() >= 30) return;
        const auto t = static_cast<ProductType>(world.random.Range(0, kProductCount));
        DataManager::Instance->initialCustomerManager->ActivateInitialCustomer(
            DataManager::Instance->ShelfList(t), t);
    }

    int CustomersOnTheFloor() const {
        int n = 0;
        for (const CustomerController* c : ObjectPoolerControl::Instance->customerPooler->SpawnedItems)
            n += c->inUse ? 1 : 0;
        return n;
    }
};

void BM_FullShopFrame(benchmark::State& state) {
    BusyShop shop;
    // Warm-up: three minutes, until the floor is full and the customer pool has grown to what
    // 30 customers at once need (the pool rule makes a few more than 30).
    for (int i = 0; i < 60 * 180; ++i) {
        if (i % 20 == 0) shop.Restock();
        if (i % 30 == 0) shop.TopUp();
        shop.Tick();
    }
    constexpr int kFrames = 60 * 60;
    std::vector<double> times(kFrames);
    double wall = 0, customers = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = sim::AllocationCount();
        for (int i = 0; i < kFrames; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            if (i % 20 == 0) shop.Restock();
            if (i % 30 == 0) shop.TopUp();
            shop.Tick();
            times[static_cast<size_t>(i)] =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            customers += shop.CustomersOnTheFloor();
        }
        allocations += sim::AllocationCount() - before;
        for (double t : times) wall += t;
    }
    std::sort(times.begin(), times.end());
    const double runs = static_cast<double>(state.iterations());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[times.size() * 99 / 100];
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / (kFrames * runs);
    state.counters["sim_s_per_wall_s"] = (kFrames * runs / 60.0) / (wall * 1e-6);
    state.counters["customers"] = customers / (kFrames * runs);
}
BENCHMARK(BM_FullShopFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace sf
