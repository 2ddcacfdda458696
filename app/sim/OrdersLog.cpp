/*
 * Turns two running values, the wallet's credited total and the truck's open order, into counters
 * by comparing each frame with the one before, so Observe has to run after every frame. Money and
 * rush state are settled first, because the order step prices its bills with the same wallet and
 * rush flag. Json then derives rates per game hour and shares of the income from the counters.
 */
#include "app/sim/OrdersLog.h"

#include "money/CashManager.h"
#include "orders/TruckManager.h"
#include "platform/World.h"
#include "rush/RushManager.h"

namespace sf {

void OrdersLog::Observe(World& world) {
    if (start_ < 0) start_ = world.time.time;
    elapsed_ = world.time.time - start_;
    const CashManager* wallet = CashManager::instance;
    if (wallet != wallet_) {  // a scene (re)loaded: its wallet counts from here
        wallet_ = wallet;
        walletCredited_ = wallet ? wallet->totalCredited : 0;
    }
    const RushManager* rush = RushManager::instance;
    const bool rushing = rush && rush->rush;
    if (rushing && !rushing_) ++rushes_;
    rushing_ = rushing;
    if (wallet) {
        const long long gained = wallet->totalCredited - walletCredited_;
        walletCredited_ = wallet->totalCredited;
        credited_ += gained;
        if (rushing && wallet->increaseAmount > 0) {
            duringRush_ += gained;
            // Gained money over the bill value is the number of bills, each carrying kBonus.
            // Multiplying first keeps integer division from losing it: 30 gained at 10 a bill with
            // a bonus of 5 gives 30 * 5 / 10 = 15, while 5 / 10 alone would be 0.
            bonus_ += gained * RushManager::kBonus / wallet->increaseAmount;
        }
    }

    // An order filled: the truck's open order went to nothing at its End.
    const TruckManager* truck = TruckManager::instance;
    if (truck != truck_) {
        truck_ = truck;
        lastTotal_ = truck ? truck->totalCount : 0;
        // A new truck only sets the baseline; compared with the old truck's total it could count
        // an order that was not filled.
        return;
    }
    if (!truck) return;
    if (lastTotal_ > 0 && truck->totalCount == 0 && truck->count == 0) {
        ++orders_;
        // The halving drops an odd piece: 7 pieces give 3 * 3 + 1 = 10 bills.
        const long long bills = (lastTotal_ / 2) * 3 + 1;
        const int value = wallet ? wallet->increaseAmount : 0;
        truckPaid_ += bills * value;
        truckNormal_ += bills * (rushing ? value - RushManager::kBonus : value);
    }
    lastTotal_ = truck->totalCount;
}

nlohmann::json OrdersLog::Json() const {
    const double hours = elapsed_ / 3600;
    auto perHour = [hours](double v) { return hours > 0 ? v / hours : 0.0; };
    auto share = [this](long long part) {
        return credited_ > 0 ? static_cast<double>(part) / static_cast<double>(credited_) : 0.0;
    };
    const long long walkIns = credited_ - truckNormal_ - bonus_;
    nlohmann::json j;
    j["ordersFilled"] = orders_;
    j["ordersPerGameHour"] = perHour(orders_);
    j["orderMoney"] = truckPaid_;
    j["orderMoneyPerGameHour"] = perHour(static_cast<double>(truckPaid_));
    j["rushesTaken"] = rushes_;
    j["moneyDuringRushes"] = duringRush_;
    j["rushBonus"] = bonus_;
    j["income"] = credited_;
    j["incomeShares"] = {{"trucks", share(truckNormal_)},
                         {"rushBonus", share(bonus_)},
                         {"walkInCustomers", share(walkIns)}};
    return j;
}

}  // namespace sf
