/*
 * Reconstructs a run's economy by comparing the game's state in each frame with what the previous
 * Observe remembered. Observe first adapts to a new data manager or wallet, then books income and
 * spending, and after that looks for new shelves, the cashier, staff steps, levels and served
 * customers. Amounts from a wallet that has gone are folded into running totals, so the figures
 * carry on from scene to scene. The time queries and Json only search and print what was gathered.
 */
#include "app/sim/EconomyLog.h"

#include <algorithm>
#include <cmath>

#include "app/sim/StaffPurchases.h"
#include "core/DataManager.h"
#include "customers/CashCounterManager.h"
#include "customers/CustomerController.h"
#include "money/CashManager.h"
#include "platform/World.h"
#include "rush/RushManager.h"
#include "store/ObjectPoolerControl.h"

namespace sf {

namespace {
constexpr double kSamples = 2000;  // money samples over a run, about
}  // namespace

EconomyLog::EconomyLog(double plannedSeconds) {
    // A run of 28,800 s gives 14.4, rounded up to a sample every 15 s; a run of 600 s stays at one
    // a second.
    interval_ = std::max(1.0, std::ceil(plannedSeconds / kSamples));
    // Sampling stops when this capacity is used up, so the vector does not reallocate. The
    // reserves below are starting sizes, and those vectors can grow past them.
    money_.reserve(static_cast<size_t>(plannedSeconds / interval_) + 16);
    purchases_.reserve(256);
    levels_.reserve(64);
    queued_.reserve(256);
}

// A scene (re)loaded: purchases count from what it starts with.
void EconomyLog::Rebase(DataManager* data) {
    // Stored even when null, so that Observe does not rebase again on every frame without a data
    // manager.
    data_ = data;
    if (!data) return;
    shelves_ = data->shelfUnlockNumber;
    for (int i = 0; i < kProductCount; ++i)
        unlocked_[i] = data->ShelfUnlocked(static_cast<ProductType>(i));
    cashier_ = data->cashCounterManager && data->cashCounterManager->isCashier;
    staff_ = StaffPurchases::Read(data->GetWorld(), *data);
    // The flags belong to slots of the previous customer pool; kept, they could count someone in
    // the new pool as served. Clearing leaves the reserved storage in place.
    queued_.clear();
}

void EconomyLog::Observe(World& world) {
    // A negative start marks that nothing has been observed yet; times in the log count from this
    // first frame.
    if (start_ < 0) start_ = world.time.time;
    elapsed_ = world.time.time - start_;
    DataManager* data = DataManager::Instance;
    // Has to run before the purchase checks, or whatever the new scene starts with would be logged
    // as bought now.
    if (data != data_) Rebase(data);
    CashManager* wallet = CashManager::instance;
    // By id, not address: the next scene's wallet may be made where the last one was.
    const ObjectId walletId = wallet ? wallet->Id() : ObjectId{};
    if (wallet != wallet_ || !(walletId == walletId_)) {
        walletId_ = walletId;
        // The old wallet's share is saved before its counters are zeroed. The new wallet's present
        // totals become the baseline: one first seen at 500 credited and later at 620 adds 120.
        creditedBefore_ += credited_;
        spentBefore_ += spent_;
        credited_ = spent_ = 0;
        wallet_ = wallet;
        if (wallet) {
            walletCredited_ = wallet->totalCredited;
            walletSpent_ = wallet->totalSpent;
            for (int k = 0; k < kIncomeSources; ++k) walletBy_[k] = wallet->creditedBy[k];
        }
        // Spending is measured from the new baseline, so the last seen amount restarts with it.
        lastSpent_ = 0;
    }
    const Scene* scene = world.ActiveScene();
    // No scene, or an index outside the table, falls into row 0, which Json leaves out of the
    // income.
    const int index =
        scene && scene->buildIndex >= 0 && scene->buildIndex <= 4 ? scene->buildIndex : 0;
    if (wallet) {
        for (int k = 0; k < kIncomeSources; ++k) {
            // The rise since the last frame goes to the scene that is active now, and the baseline
            // moves up so that it is booked once.
            bySource_[index][k] += wallet->creditedBy[k] - walletBy_[k];
            walletBy_[k] = wallet->creditedBy[k];
        }
        // On the map the only thing to buy is a shop.
        const long long spent = wallet->totalSpent - walletSpent_;
        // A rise in spending here is taken as one shop. The order of buying gives its number: the
        // first is area 2, the second area 3, and further ones are not logged.
        if (index == 4 && spent > lastSpent_ && shopsBought_ < 2) {
            const int area = 2 + shopsBought_++;
            shopTimes_[area] = elapsed_;
            purchases_.push_back({elapsed_, std::string_view(area == 2 ? "shop 2" : "shop 3"),
                                  static_cast<int>(spent - lastSpent_), shelves_});
        }
        lastSpent_ = spent;
    }
    if (wallet) {
        // Kept so that the difference after the update is what came in during this frame.
        const long long before = credited_;
        credited_ = wallet->totalCredited - walletCredited_;
        spent_ = wallet->totalSpent - walletSpent_;
        // A rush's bills are worth its bonus more; the bill's own value is the one outside.
        const bool rush = RushManager::instance && RushManager::instance->rush;
        const int bill = wallet->increaseAmount - (rush ? RushManager::kBonus : 0);
        // Takes the bonus's share of this frame's credit: with bills of 15 of which 5 are bonus, a
        // credit of 30 holds 30 * 5 / 15 = 10.
        if (rush && wallet->increaseAmount > 0 && credited_ > before)
            rushBonus_ += (credited_ - before) * RushManager::kBonus / wallet->increaseAmount;
        // A value of 0 or less keeps the last good one, since BillsCollected divides by it.
        billValue_ = bill > 0 ? bill : billValue_;
        lastMoney_ = wallet->money;
        if (elapsed_ >= nextSample_ && money_.size() < money_.capacity()) {
            money_.push_back({elapsed_, wallet->money});
            nextSample_ += interval_;
        }
    }
    if (!data) return;

    // Purchases: a shelf that came in, the cashier, an assistant.
    if (data->shelfUnlockNumber > shelves_) {
        // The count before the purchase is the index of the shelf just bought in the price list;
        // outside the list the price is logged as 0.
        const int index = shelves_;
        const int price = index >= 0 && index < static_cast<int>(data->unlockPrice.size())
                              ? data->unlockPrice[static_cast<size_t>(index)]
                              : 0;
        shelves_ = data->shelfUnlockNumber;
        std::string_view what = "shelf";
        for (int i = 0; i < kProductCount; ++i) {
            const auto t = static_cast<ProductType>(i);
            if (data->ShelfUnlocked(t) && !unlocked_[i]) {
                unlocked_[i] = true;
                // The shelf object's name replaces the plain "shelf" when there is such an object.
                if (data->ShelfObject(t)) what = data->ShelfObject(t)->name;
            }
        }
        purchases_.push_back({elapsed_, what, price, shelves_});
    }
    if (CashCounterManager* c = data->cashCounterManager; c && c->isCashier && !cashier_) {
        cashier_ = true;
        purchases_.push_back(
            {elapsed_, std::string_view("cashier"), c->CashierUnlockPrice, shelves_});
    }
    // Hires and upgrade steps, at the prices charged; each level reached.
    const StaffPurchases now = StaffPurchases::Read(world, *data);
    // Each step gets its own entry and price: a count that goes from 1 to 3 in one frame logs
    // steps 1 and 2.
    for (int k = 0; k < StaffPurchases::kKinds; ++k)
        for (int step = staff_.counts[k]; step < now.counts[k]; ++step)
            purchases_.push_back({elapsed_, StaffPurchases::Name(k),
                                  StaffPurchases::PriceOf(*data, k, step), shelves_});
    // A level rising from 0 is not a level-up but the first reading. The bonus goes by the level
    // left behind: from 3 to 4 it is 75.
    if (staff_.level > 0 && now.level > staff_.level) {
        levels_.push_back({elapsed_, now.level});
        bonuses_ += 25LL * staff_.level;  // the plain bonus: shop-sim shows no ads
    }
    staff_ = now;

    // Served: a customer who waited in the queue has paid and set off.
    ObjectPoolerControl* pools = ObjectPoolerControl::Instance;
    if (!pools || !pools->customerPooler) return;
    const auto& customers = pools->customerPooler->SpawnedItems;
    // The flags go by pool slot, so they grow with the pool; new slots start as not waiting.
    if (queued_.size() < customers.size()) queued_.resize(customers.size(), 0);
    for (size_t i = 0; i < customers.size(); ++i) {
        const CustomerController& c = *customers[i];
        const bool waiting = c.inUse && c.isaddToCounter && c.isCash;
        // Counts the moment waiting ends while the customer is still in use and still marked as at
        // the counter. One returned to the pool straight from the queue is not counted.
        if (queued_[i] && !waiting && c.inUse && c.isaddToCounter) ++served_;
        queued_[i] = waiting;
    }
}

long long EconomyLog::BillsCollected() const {
    // With 260 credited, 50 of it bonuses and 10 rush bonus, bills of 10 give 200 / 10 = 20.
    return billValue_ > 0 ? (MoneyCredited() - bonuses_ - rushBonus_) / billValue_ : 0;
}

double EconomyLog::TimeToShelves(int count) const {
    // Entries are in time order, so the first match is the earliest.
    for (const Purchase& p : purchases_)
        if (const std::string_view w = p.what;
            w != "cashier" && w != "assistant" && w.rfind("shop ", 0) != 0 && p.shelves >= count)
            return p.time;
    return -1;
}

double EconomyLog::TimeToShop(int area) const {
    return area >= 2 && area <= 3 ? shopTimes_[area] : -1;
}

double EconomyLog::TimeToPurchase(std::string_view what, int nth) const {
    int seen = 0;
    // The counter moves only when the name matches, because the second test is skipped otherwise.
    for (const Purchase& p : purchases_)
        if (std::string_view(p.what) == what && ++seen == nth) return p.time;
    return -1;
}

double EconomyLog::TimeToFirstUpgrade() const {
    // Upgrades are recognised by words in their names, so a renamed or new kind must keep one of
    // these words to be found.
    for (const Purchase& p : purchases_)
        if (const std::string_view w = p.what;
            w.find("speed") != w.npos || w.find("capacity") != w.npos ||
            w.find("magnet") != w.npos || w.find("pick-up") != w.npos)
            return p.time;
    return -1;
}

double EconomyLog::TimeToCashier() const {
    for (const Purchase& p : purchases_)
        if (std::string_view(p.what) == "cashier") return p.time;
    return -1;
}

nlohmann::json EconomyLog::Json() const {
    auto orNull = [](double t) { return t < 0 ? nlohmann::json(nullptr) : nlohmann::json(t); };
    nlohmann::json j;
    j["gameSeconds"] = elapsed_;
    auto money = nlohmann::json::array();
    for (const MoneySample& s : money_) money.push_back({s.time, s.money});
    j["moneyOverTime"] = std::move(money);
    j["moneySampleSeconds"] = interval_;
    auto purchases = nlohmann::json::array();
    for (const Purchase& p : purchases_)
        purchases.push_back({{"time", p.time},
                             {"what", std::string(p.what)},
                             {"price", p.price},
                             {"shelvesBought", p.shelves}});
    j["purchases"] = std::move(purchases);
    j["customersServed"] = served_;
    j["billsCollected"] = BillsCollected();
    j["moneyCredited"] = MoneyCredited();
    j["bonusesCredited"] = bonuses_;
    j["rushBonusCredited"] = rushBonus_;
    j["moneySpent"] = MoneySpent();
    j["finalMoney"] = lastMoney_;
    j["timeToSecondShelf"] = orNull(TimeToShelves(1));
    j["timeToCashier"] = orNull(TimeToCashier());
    // The free first shelf is not among those bought, hence one less than the number of products.
    j["timeToAllShelves"] = orNull(TimeToShelves(kProductCount - 1));
    j["timeToShop2"] = orNull(TimeToShop(2));
    j["timeToShop3"] = orNull(TimeToShop(3));
    static const char* const kSources[] = {"walkIns", "trucks", "passive", "ads"};
    static const char* const kScenes[] = {"startup", "shop1", "shop2", "shop3", "map"};
    nlohmann::json income = nlohmann::json::object();
    // Starts at 1 to leave out the start-up scene, which shares its row with unknown scenes.
    for (int i = 1; i <= 4; ++i) {
        nlohmann::json one = nlohmann::json::object();
        for (int k = 0; k < kIncomeSources; ++k) one[kSources[k]] = bySource_[i][k];
        income[kScenes[i]] = std::move(one);
    }
    j["incomeBySource"] = std::move(income);
    j["timeToFirstAssistant"] = orNull(TimeToPurchase("assistant", 1));
    j["timeToAllAssistants"] = orNull(TimeToPurchase("assistant", kProductCount));
    j["timeToFirstUpgrade"] = orNull(TimeToFirstUpgrade());
    auto levels = nlohmann::json::array();
    for (const LevelReached& l : levels_) levels.push_back({{"level", l.level}, {"time", l.time}});
    j["levels"] = std::move(levels);
    return j;
}

}  // namespace sf
