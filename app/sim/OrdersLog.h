// The truck orders and rush hours of a run, read from the scene after every frame: orders
// filled and what they paid, rushes taken and the money earned while they ran, and where
// the income came from. It only reads the game and allocates nothing while watching.
#pragma once

#include <nlohmann/json.hpp>

namespace sf {

class World;
class CashManager;
class TruckManager;

class OrdersLog {
public:
    void Observe(World& world);  // after every frame

    int OrdersFilled() const { return orders_; }
    long long TruckMoney() const { return truckPaid_; }  // at the bills' value when paid
    int Rushes() const { return rushes_; }
    long long RushMoney() const { return duringRush_; }  // all income while a rush ran
    long long RushBonus() const { return bonus_; }       // the +5 a bill of it
    long long Income() const { return credited_; }

    // Shares of the income: trucks at the bills' normal value, the rushes' bonus, and the
    // rest, which walk-in customers paid.
    nlohmann::json Json() const;

private:
    const CashManager* wallet_ = nullptr;
    long long walletCredited_ = 0;  // the wallet's total when last read
    const TruckManager* truck_ = nullptr;
    int lastTotal_ = 0;  // the open order's pieces, last frame
    bool rushing_ = false;
    double start_ = -1, elapsed_ = 0;
    int orders_ = 0, rushes_ = 0;
    long long truckPaid_ = 0, truckNormal_ = 0, duringRush_ = 0, bonus_ = 0, credited_ = 0;
};

}  // namespace sf
