/*
 * Runs an endless loop that makes one spawn attempt per interval. An attempt gathers the open
 * shelves with room, checks the counter, draws a shelf and sets up a pooled customer for it, whose
 * own routines then carry the visit. EnableCustomer raises the shelf's count of customers, which
 * later attempts read to judge its room.
 */
#include "customers/CustomerSpawner.h"

#include "core/Keys.h"
#include "core/Wiring.h"
#include "customers/CashCounterManager.h"
#include "customers/CustomerController.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/ui/Image.h"
#include "store/ObjectPoolerControl.h"
#include "store/ShelfManager.h"

namespace sf {

namespace {
constexpr float kMinSpawnTime = 3;             // seconds; the interval never goes below it
constexpr size_t kCustomersWalking = 64;       // more than the customer pool holds
constexpr size_t kPiledDesk = 100;             // bills on the desk that stop new customers
constexpr size_t kCrowdedCounter = 10;         // more customers than this waiting stop them too
constexpr float kDelayMin = 1, kDelayMax = 2;  // the delayed spawner's first wait, seconds
}  // namespace

using C = CustomerSpawner;
// Both tables name their members in the same product order, so a shelf and its picture meet at one
// ProductType; moving an entry in one table alone would give customers the wrong picture.
const ProductFields<C, ShelfManager*> C::Shelves{{&C::AppleList, &C::MilkList, &C::WaterList,
                                                  &C::CerealList, &C::BananaList, &C::EggList,
                                                  &C::FishList, &C::MeatList}};
const ProductFields<C, std::string> C::Pictures{{&C::appleBar, &C::milkBar, &C::waterBar,
                                                 &C::cerealBar, &C::bananaBar, &C::eggBar,
                                                 &C::fishBar, &C::meatBar}};

void CustomerSpawner::Awake() {
    // One place per product is enough, and clear() keeps the capacity, so rebuilding the list need
    // not reallocate.
    shelfs.reserve(kProductCount);
    // Each customer walks as a child of its spawner; both spawners share one pool.
    transform().ReserveChildren(transform().ChildCount() + kCustomersWalking);
}

void CustomerSpawner::Start() {
    StartRoutine(InvokeSpawn());
}

Routine CustomerSpawner::InvokeSpawn() {
    // Silent until the first customer of the game has been placed.
    co_await WaitUntil{[this] {
        return GetWorld().GetServices().Prefs().GetInt(Keys::FirstCustomer.Name(), 0) != 0;
    }};
    if (StartOnDelay) co_await WaitForSeconds{GetWorld().random.Range(kDelayMin, kDelayMax)};
    while (true) {
        // The attempt precedes the wait, so a skipped one costs a full interval. spawnTime is read
        // anew each round: set to 1, it becomes 3 before the wait.
        Spawn();
        if (spawnTime <= kMinSpawnTime) spawnTime = kMinSpawnTime;  // kept raised
        co_await WaitForSeconds{spawnTime};
    }
}

void CustomerSpawner::Spawn() {
    shelfs.clear();
    for (ProductType t : kAllProducts)
        if (ShelfManager* s = Shelves.Get(*this, t);
            s && s->gameObject->ActiveInHierarchy() && s->currentLimit < s->maxLimit)
            shelfs.push_back(s);
    if (shelfs.empty()) return;
    if (!cashCounterManager) {
        WiringFault("spawner", "'" + gameObject->name + "' has no cash counter");
        return;
    }
    // The limits differ at their edges: 99 bills let a customer in and 100 do not, while 10 queued
    // customers let one in and 11 do not. Customers still walking are not counted.
    if (cashCounterManager->Moneys.size() >= kPiledDesk ||
        cashCounterManager->customers.size() > kCrowdedCounter)
        return;
    ShelfManager* shelf =
        shelfs[static_cast<size_t>(GetWorld().random.Range(0, static_cast<int>(shelfs.size())))];
    ObjectPoolerControl* pools = ObjectPoolerControl::Instance;
    if (!pools || !pools->customerPooler) {
        WiringFault("spawner", "there is no customer pool");
        return;
    }
    CustomerController* customer = pools->customerPooler->PoolAItem();
    customer->transform().SetPositionAndRotation(transform().Position(), Quaternion(1, 0, 0, 0));
    customer->transform().SetParent(&transform());
    customer->exitPoint = exit;
    customer->cashCounterManager = cashCounterManager;
    customer->shelf = shelf;
    customer->demand = demand;
    // EnableCustomer reads the shelf and adds one to its currentLimit, so the shelf must be set
    // first. With maxLimit 3 and currentLimit 2, this customer fills the shelf, and attempts pass
    // it over until the count drops.
    customer->EnableCustomer(shelf->getPos);
    if (customer->DemandSprite) customer->DemandSprite->sprite = PictureOf(*shelf);
}

const std::string& CustomerSpawner::PictureOf(const ShelfManager& shelf) const {
    return Pictures(*this, shelf.productType);
}

void CustomerSpawner::Inspect(Inspector& v) {
    v.Field("spawnTime", spawnTime);
    v.Field("StartOnDelay", StartOnDelay);
    v.Field("exit", exit);
    v.Field("cashCounterManager", cashCounterManager);
    v.Field("demand", demand);
    v.Field("shelfs", shelfs);
}

}  // namespace sf
