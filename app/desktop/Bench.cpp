#include "app/desktop/Bench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop/DesktopApp.h"
#include "core/DataManager.h"
#include "customers/CustomerController.h"
#include "customers/InitialCustomerManager.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/gl/Renderer.h"
#include "store/ItemPoolControl.h"
#include "store/ObjectPoolerControl.h"
#include "store/ShelfManager.h"

namespace sf {

namespace {

constexpr int kCustomers = 30;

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

int CustomersOnTheFloor() {
    int n = 0;
    for (const CustomerController* c : ObjectPoolerControl::Instance->customerPooler->SpawnedItems)
        n += c->inUse ? 1 : 0;
    return n;
}

// Keeps about 30 customers in the shop: beyond what the spawners send, one more is placed
// at a shelf, as the area does for its first customers.
void TopUp(World& world) {
    if (CustomersOnTheFloor() >= kCustomers) return;
    const auto t = static_cast<ProductType>(world.random.Range(0, kProductCount));
    DataManager::Instance->initialCustomerManager->ActivateInitialCustomer(
        DataManager::Instance->ShelfList(t), t);
}

void KeepBusy(World& world, int frame) {
    if (frame % 20 == 0) Restock();
    if (frame % 30 == 0) TopUp(world);
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto k = static_cast<size_t>(
        std::clamp(p * static_cast<double>(v.size() - 1), 0.0, static_cast<double>(v.size() - 1)));
    return v[k];
}

}  // namespace

int RunRenderBench(DesktopApp& app, int frames, bool screenshot, std::ostream& out) {
    World& world = app.GetWorld();
    for (int i = 0; i < 3; ++i) app.Tick();  // a first entry resets the area and reloads it
    FillTheShop(world);
    // Two minutes of play, undrawn, until the floor is full; then the player in the middle of
    // the shop, so the camera sees shelves, counter and crowd, and a drawn warm-up.
    for (int i = 0; i < 60 * 120; ++i) {
        KeepBusy(world, i);
        world.Tick(kTicksPerSecond / 60);
    }
    if (GameObject* player = world.Find("Player")) player->transform.SetPosition({0, 0, -3});
    for (int i = 0; i < 60; ++i) {
        KeepBusy(world, i);
        app.Tick();
    }

    std::vector<double> ms, draws, tick, draw, swap;
    ms.reserve(static_cast<size_t>(frames));
    draws.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        KeepBusy(world, i);
        const auto start = std::chrono::steady_clock::now();
        if (!app.Tick()) break;
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        draws.push_back(app.GetRenderer().Stats().drawCalls);
        tick.push_back(app.LastFrameTimes().tick);
        draw.push_back(app.LastFrameTimes().draw);
        swap.push_back(app.LastFrameTimes().swap);
    }
    const RenderStats& s = app.GetRenderer().Stats();
    double sum = 0;
    for (double v : ms) sum += v;
    nlohmann::json report;
    report["scene"] = "Area1, all shelves bought";
    report["customers"] = CustomersOnTheFloor();
    report["width"] = world.screen.width;
    report["height"] = world.screen.height;
    report["frames"] = ms.size();
    report["frameMs"] = {{"median", Percentile(ms, 0.5)},
                         {"p99", Percentile(ms, 0.99)},
                         {"mean", ms.empty() ? 0.0 : sum / static_cast<double>(ms.size())},
                         {"max", Percentile(ms, 1.0)}};
    report["medianMs"] = {{"worldTick", Percentile(tick, 0.5)},
                          {"draw", Percentile(draw, 0.5)},
                          {"present", Percentile(swap, 0.5)}};
    report["drawCalls"] = {{"median", Percentile(draws, 0.5)}, {"max", Percentile(draws, 1.0)}};
    report["instances"] = s.instances;
    report["shadows"] = s.shadows;
    report["meshBatches"] = s.meshBatches;
    report["quadVertices"] = s.quadVertices;
    if (screenshot) report["screenshot"] = app.Screenshot();
    out << report.dump(2) << "\n";
    return ms.empty() ? 1 : 0;
}

}  // namespace sf
