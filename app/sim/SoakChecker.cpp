/*
 * Tests a running shop for broken bookkeeping: shelf counts, items in two places or none, pools
 * that shrink or swell, money that does not add up, and counts that keep climbing. Each Check
 * compares the present state with what earlier calls remembered, and a new DataManager makes
 * Rebase start that memory afresh. The wallet has a second starting point, taken whenever the
 * CashManager changes. Leak figures only gather peaks until EndWarmUp turns them into bounds. All
 * findings go through Violation, which counts every one but prints only the first.
 */
#include "app/sim/SoakChecker.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "core/DataManager.h"
#include "customers/CashCounterManager.h"
#include "customers/CustomerController.h"
#include "money/CashManager.h"
#include "orders/TruckManager.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "player/PlayerManager.h"
#include "rush/RushManager.h"
#include "staff/DeliveryBoyManager.h"
#include "store/ItemPoolControl.h"
#include "store/ObjectPoolerControl.h"
#include "store/ShelfManager.h"

namespace sf {

namespace {
// Euclid's method: exchange puts the remainder into b and hands the old b to a. Gcd(5, 10) passes
// through (10, 5) to (5, 0) and gives 5; when b is 0 the answer is a.
long long Gcd(long long a, long long b) {
    while (b) a = std::exchange(b, a % b);
    return a;
}
}  // namespace

// What every credit since the base is a multiple of: the bill's value, or with rushes seen
// (their bills are worth 5 more) what a bill is worth in and out of them have in common.
long long SoakChecker::BillUnit(const CashManager& wallet, const RushManager* rush) const {
    // While a rush is on, increaseAmount already holds the bonus, so it is taken off to get the
    // normal value. Bills of 10 and 15 share 5, and the unit stays 5 after the rush because the
    // credited total still contains rush bills.
    const long long now = wallet.increaseAmount;
    if (!rushSeen_) return now;
    const long long normal = rush && rush->rush ? now - RushManager::kBonus : now;
    return Gcd(normal, normal + RushManager::kBonus);
}

namespace {
constexpr uint64_t kPrinted = 20;  // violations printed in full
constexpr size_t kRoutineFloor = 256, kTweenFloor = 512;
constexpr size_t kBoundFactor = 4;
constexpr size_t kPoolSlack = 64;  // a pool may grow to four times its first size and this
}  // namespace

// Both lists are scratch space that CheckItems refills each time; as members they keep their
// memory between checks.
SoakChecker::SoakChecker(std::ostream& err) : err_(err) {
    items_.reserve(1024);
    places_.reserve(1024);
}

// Number 21 prints the notice and later ones only raise the count. The time shown is game time as
// of the latest Check.
void SoakChecker::Violation(const std::string& what) {
    ++violations_;
    if (violations_ <= kPrinted)
        err_ << "soak: at " << now_ << " s: " << what << "\n";
    else if (violations_ == kPrinted + 1)
        err_ << "soak: more violations follow; only their number is reported\n";
}

// Takes what the shop already owns as the starting point, so purchases from a loaded save are not
// counted as new spending. Clearing wallet_ makes the next CheckWallet take a new base. Violation
// counts, leak peaks and leak reports carry over, since they belong to the whole run.
void SoakChecker::Rebase(DataManager* data) {
    data_ = data;
    wallet_ = nullptr;
    walletReported_ = false;
    poolReported_ = {};
    // -1 marks a pool that has not grown since this point; Json writes it as null.
    poolGrewAt_.fill(-1);
    for (size_t k = 0; k < kPools; ++k) poolFirst_[k] = poolLast_[k] = PoolSize(k);
    if (data) {
        staff_ = StaffPurchases::Read(data->GetWorld(), *data);
        shelves_ = data->shelfUnlockNumber;
        cashier_ = data->cashCounterManager && data->cashCounterManager->isCashier;
    }
}

void SoakChecker::Check(World& world) {
    now_ = world.time.time;
    DataManager* data = DataManager::Instance;
    // Must come before the other checks, which would otherwise compare a new shop with the old
    // one's figures. With no DataManager the leak check still runs and the rest is skipped.
    if (data != data_) Rebase(data);
    ++checks_;
    CheckLeaks(world);
    if (!data) return;
    CheckShelves(*data);
    CheckItems(*data);
    CheckPools();
    CheckWallet(*data);
}

void SoakChecker::CheckShelves(DataManager& data) {
    for (int i = 0; i < kProductCount; ++i) {
        const ShelfManager* shelf = data.ShelfList(static_cast<ProductType>(i));
        if (!shelf) continue;
        // The shelf keeps its count apart from its list, so the two can drift; the count must also
        // lie between 0 and the number of slots.
        if (shelf->count != static_cast<int>(shelf->Inventory.size()) || shelf->count < 0 ||
            shelf->count > shelf->Capacity())
            Violation(shelf->gameObject->Path() + ": count " + std::to_string(shelf->count) +
                      " with " + std::to_string(shelf->Inventory.size()) + " items and " +
                      std::to_string(shelf->Capacity()) + " slots");
        for (const ItemPositionControl* item : shelf->Inventory) {
            // The null test comes first because the others dereference the item. The chain gives
            // at most one complaint per item.
            if (!item) {
                Violation(shelf->gameObject->Path() + " holds a null item");
            } else if (item->productType != shelf->productType) {
                Violation(shelf->gameObject->Path() + " holds " + item->gameObject->Path() +
                          " of another product");
            } else if (item->transform().Parent() != &shelf->transform()) {
                Violation(shelf->gameObject->Path() + " counts " + item->gameObject->Path() +
                          ", which stands elsewhere");
            }
        }
    }
}

// Needs items_ sorted and places_ of the same length, both prepared by CheckItems: the position
// found in one is the index into the other.
void SoakChecker::Mark(const std::vector<ItemPositionControl*>& list, const char* where,
                       const void* owner) {
    for (ItemPositionControl* item : list) {
        const auto it = std::lower_bound(items_.begin(), items_.end(), item);
        // lower_bound gives the first entry not below the pointer, which may be a different item,
        // so equality is tested too. A pointer found in no pool is reported without being
        // dereferenced.
        if (it == items_.end() || *it != item) {
            Violation(std::string(where) + " holds an item of no pool");
            continue;
        }
        ++places_[static_cast<size_t>(it - items_.begin())];
        if (!item->inUse)
            Violation(
                item->gameObject->Path() + " is in " + where +
                (owner ? " " + static_cast<const Component*>(owner)->gameObject->Path() : "") +
                " but free in its pool");
    }
}

void SoakChecker::CheckItems(DataManager& data) {
    ItemPoolControl* pools = ItemPoolControl::Instance;
    if (!pools) return;
    items_.clear();
    for (const SpawnedItemControl* pool : pools->SpawedItemControls)
        if (pool) items_.insert(items_.end(), pool->SpawnedItems.begin(), pool->SpawnedItems.end());
    // Sorted by address for the binary search in Mark. The order must not change until the last
    // loop is done, since places_ goes by index.
    std::sort(items_.begin(), items_.end());
    places_.assign(items_.size(), 0);
    if (data.player) Mark(data.player->Inventory, "the player's stack", nullptr);
    for (int i = 0; i < kProductCount; ++i)
        if (const ShelfManager* shelf = data.ShelfList(static_cast<ProductType>(i)))
            Mark(shelf->Inventory, "shelf", shelf);
    for (int i = 0; i < kProductCount; ++i)
        if (const GameObject* boy = data.Assistant(static_cast<ProductType>(i)))
            if (const auto* d = boy->GetComponent<DeliveryBoyManager>())
                Mark(d->Inventory, "assistant", d);
    if (TruckManager::instance) Mark(TruckManager::instance->Inventory, "the truck", nullptr);
    // An item in use should be in exactly one listed place, or below a customer in the object
    // tree, as customers' items are in none of the lists. A free one should be switched off.
    for (size_t i = 0; i < items_.size(); ++i) {
        const ItemPositionControl& item = *items_[i];
        if (places_[i] > 1) {
            Violation(item.gameObject->Path() + " is in " + std::to_string(places_[i]) + " places");
        } else if (!item.inUse && item.gameObject->ActiveSelf()) {
            Violation(item.gameObject->Path() + " is free in its pool but switched on");
        } else if (item.inUse && places_[i] == 0 &&
                   !item.gameObject->GetComponentInParent<CustomerController>()) {
            Violation(item.gameObject->Path() + " is taken from its pool but in no place");
        }
    }
}

// Indexes below kProductCount are the item pools, and the four after them follow the order of the
// names in CheckPools. A pool that does not exist counts as size 0.
size_t SoakChecker::PoolSize(size_t k) const {
    if (k < static_cast<size_t>(kProductCount)) {
        const ItemPoolControl* items = ItemPoolControl::Instance;
        if (!items || k >= items->SpawedItemControls.size() || !items->SpawedItemControls[k])
            return 0;
        return items->SpawedItemControls[k]->SpawnedItems.size();
    }
    const ObjectPoolerControl* o = ObjectPoolerControl::Instance;
    if (!o) return 0;
    switch (k - kProductCount) {
        case 0:
            return o->moneyPooler ? o->moneyPooler->SpawnedItems.size() : 0;
        case 1:
            return o->moneyPoolerTruck ? o->moneyPoolerTruck->SpawnedItems.size() : 0;
        case 2:
            return o->customerPooler ? o->customerPooler->SpawnedItems.size() : 0;
        case 3:
            return o->displayMoneyPooler ? o->displayMoneyPooler->SpawnedItems.size() : 0;
        default:
            return 0;
    }
}

void SoakChecker::CheckPools() {
    static const char* const names[kPools] = {
        "item pool 1",   "item pool 2",         "item pool 3",       "item pool 4",
        "item pool 5",   "item pool 6",         "item pool 7",       "item pool 8",
        "the bill pool", "the truck bill pool", "the customer pool", "the floating amount pool"};
    for (size_t k = 0; k < kPools; ++k) {
        const size_t size = PoolSize(k);
        // A pool first seen with 20 objects may grow to 4 * 20 + 64 = 144, and 145 is reported.
        // Each pool is reported once until the next Rebase.
        const size_t bound = kBoundFactor * poolFirst_[k] + kPoolSlack;
        if (!poolReported_[k] && size < poolLast_[k]) {
            poolReported_[k] = true;
            Violation(std::string(names[k]) + " shrank from " + std::to_string(poolLast_[k]) +
                      " to " + std::to_string(size));
        } else if (!poolReported_[k] && size > bound) {
            poolReported_[k] = true;
            Violation(std::string(names[k]) + " grew to " + std::to_string(size) + " (made " +
                      std::to_string(poolFirst_[k]) + ", bound " + std::to_string(bound) + ")");
        }
        // The last size is updated only after the comparisons above, which need the one from the
        // previous check.
        if (size > poolLast_[k]) poolGrewAt_[k] = now_;
        poolLast_[k] = size;
    }
}

void SoakChecker::CheckWallet(DataManager& data) {
    const CashManager* wallet = CashManager::instance;
    if (!wallet) return;
    // Purchases seen since the last look, at the prices the game charges.
    if (data.shelfUnlockNumber > shelves_) {
        // The unlock number is also the index of the next price: going from 2 to 4 between checks
        // adds the prices at 2 and 3.
        for (int n = shelves_; n < data.shelfUnlockNumber; ++n)
            if (n >= 0 && n < static_cast<int>(data.unlockPrice.size()))
                purchases_ += data.unlockPrice[static_cast<size_t>(n)];
        shelves_ = data.shelfUnlockNumber;
    }
    if (const CashCounterManager* c = data.cashCounterManager; c && c->isCashier && !cashier_) {
        cashier_ = true;
        purchases_ += c->CashierUnlockPrice;
    }
    // Hires and upgrade steps at the ladders' prices; level-ups pay their plain bonus, 25 per
    // level (shop-sim shows no ads, so no bonus is doubled).
    const StaffPurchases now = StaffPurchases::Read(data.GetWorld(), data);
    // Steps are added up one by one, so several hires or upgrades between two checks are each
    // counted at their own price.
    for (int k = 0; k < StaffPurchases::kKinds; ++k)
        for (int step = staff_.counts[k]; step < now.counts[k]; ++step)
            purchases_ += StaffPurchases::PriceOf(data, k, step);
    // Each level left behind pays once: from 3 to 5 this adds 75 and 100. A previous level of 0
    // adds nothing.
    for (int level = staff_.level; staff_.level > 0 && level < now.level; ++level)
        bonuses_ += 25LL * level;
    staff_ = now;
    if (wallet != wallet_) {
        wallet_ = wallet;
        bonuses_ = 0;
        // The base is the money that the running totals do not explain. With 120 held, 50 credited
        // and 30 spent it is 100; at 90 credited and 60 spent the wallet must then hold 130.
        // Purchases gathered up to this look are dropped, because their spending is already in
        // spentBase_.
        walletBase_ = wallet->money - wallet->totalCredited + wallet->totalSpent;
        creditedBase_ = wallet->totalCredited;
        spentBase_ = wallet->totalSpent;
        purchases_ = 0;
        rushSeen_ = false;
        return;
    }
    const RushManager* rush = RushManager::instance;
    // Stays set once a rush was seen, and is kept current even after a wallet report has silenced
    // the tests below.
    rushSeen_ = rushSeen_ || (rush && rush->rush);
    if (walletReported_) return;
    // Three tests follow, and the first to fail silences the wallet until the next Rebase. Money
    // must match the totals, spending must match the purchases seen, and credits less level
    // bonuses must be whole bills: 175 credited with 75 in bonuses leaves 100, which fits a unit
    // of 10.
    const long long credited = wallet->totalCredited - creditedBase_;
    const long long spent = wallet->totalSpent - spentBase_;
    const long long expected = walletBase_ + wallet->totalCredited - wallet->totalSpent;
    if (wallet->money != expected) {
        walletReported_ = true;
        Violation("the wallet holds " + std::to_string(wallet->money) +
                  " but credits and spending make " + std::to_string(expected));
    } else if (spent != purchases_) {
        walletReported_ = true;
        Violation("the wallet spent " + std::to_string(spent) + " but the purchases seen cost " +
                  std::to_string(purchases_));
    } else if (const long long bill = BillUnit(*wallet, rush);
               bill > 0 && (credited - bonuses_) % bill != 0) {
        walletReported_ = true;
        Violation("the wallet was credited " + std::to_string(credited) +
                  ", not a whole number of $" + std::to_string(bill) + " bills");
    }
}

void SoakChecker::CheckLeaks(World& world) {
    Peak* const peaks[] = {&routines_, &tweens_, &objects_};
    const size_t now[] = {world.Routines().RunningCount(), world.Tweens().ActiveCount(),
                          world.ObjectCount()};
    static const char* const names[] = {"running routines", "playing tweens", "scene objects"};
    for (size_t i = 0; i < 3; ++i) {
        Peak& p = *peaks[i];
        p.now = now[i];
        p.most = std::max(p.most, p.now);
        // Before the warm-up ends there is no bound to test, so only the peaks move. Each figure
        // is reported once in the whole run.
        if (warm_ && !leakReported_[i] && p.now > p.bound) {
            leakReported_[i] = true;
            Violation(std::string(names[i]) + " reached " + std::to_string(p.now) + " (bound " +
                      std::to_string(p.bound) + ")");
        }
    }
}

// Call it when the shop has reached its usual load, as the bounds come from the peaks so far and
// stay fixed. A peak of 100 routines allows 400, while a peak of 10 would allow only 40 and is
// lifted to the floor of 256.
void SoakChecker::EndWarmUp() {
    warm_ = true;
    routines_.bound = std::max(kRoutineFloor, kBoundFactor * routines_.most);
    tweens_.bound = std::max(kTweenFloor, kBoundFactor * tweens_.most);
    // Objects have no floor of their own; counting at least one keeps the bound from being 0.
    objects_.bound = kBoundFactor * std::max<size_t>(objects_.most, 1);
}

nlohmann::json SoakChecker::Json() const {
    nlohmann::json j;
    j["checks"] = checks_;
    j["violations"] = violations_;
    auto peak = [](const Peak& p) {
        return nlohmann::json{{"now", p.now}, {"most", p.most}, {"bound", p.bound}};
    };
    j["routines"] = peak(routines_);
    j["tweens"] = peak(tweens_);
    j["objects"] = peak(objects_);
    auto pools = nlohmann::json::array();
    // The sizes are those of the latest check or Rebase, not read anew, so the report still works
    // after the shop is gone.
    for (size_t k = 0; k < kPools; ++k) {
        const nlohmann::json grew =
            poolGrewAt_[k] < 0 ? nlohmann::json(nullptr) : nlohmann::json(poolGrewAt_[k]);
        pools.push_back({{"made", poolFirst_[k]}, {"now", poolLast_[k]}, {"lastGrewAt", grew}});
    }
    j["pools"] = std::move(pools);
    return j;
}

}  // namespace sf
