// The invariants of a long run, checked once a game second by reading the scene:
//   shelves  every shelf's count equals its items, each of the shelf's product and on it;
//   items    every pooled item is in exactly one place: free in its pool (and switched off),
//            in the player's stack, on a shelf, in the truck, or taken by a customer (flying
//            into its bag, a child of the customer);
//   pools    no pool ever shrinks, and none grows past four times its first size plus 64;
//   wallet   the balance equals the balance at the start plus what was credited minus what
//            was spent; what was spent equals the prices of the purchases seen; what was
//            credited is a whole number of bills;
//   leaks    running routines, playing tweens and scene objects stay within bounds set at
//            the end of the warm-up: four times the peak seen until then, or at least a floor.
// Each violation is printed (the first twenty in full) and counted; a scene that loads
// again starts the wallet and pool records afresh.
#pragma once

#include "app/sim/StaffPurchases.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sf {

class CashManager;
class RushManager;

class World;
class DataManager;
class ItemPositionControl;

class SoakChecker {
public:
    explicit SoakChecker(std::ostream& err);

    void Check(World& world);  // once a game second
    // Sets the leak bounds from what the warm-up reached.
    void EndWarmUp();

    uint64_t Checks() const { return checks_; }
    uint64_t Violations() const { return violations_; }
    nlohmann::json Json() const;

private:
    static constexpr size_t kPools =
        12;  // eight item pools, bills, truck bills, customers, amounts
    struct Peak {
        size_t now = 0, most = 0, bound = 0;
    };

    void Rebase(DataManager* data);
    void CheckShelves(DataManager& data);
    void CheckItems(DataManager& data);
    void Mark(const std::vector<ItemPositionControl*>& list, const char* where, const void* owner);
    void CheckPools();
    void CheckWallet(DataManager& data);
    void CheckLeaks(World& world);
    void Violation(const std::string& what);
    size_t PoolSize(size_t k) const;

    std::ostream& err_;
    double now_ = 0;
    uint64_t checks_ = 0, violations_ = 0;
    DataManager* data_ = nullptr;

    std::vector<ItemPositionControl*> items_;  // every pooled item, sorted by address
    std::vector<uint8_t> places_;              // how many places hold each

    std::array<size_t, kPools> poolFirst_{}, poolLast_{};
    std::array<bool, kPools> poolReported_{};
    std::array<double, kPools> poolGrewAt_{};  // game seconds of the last growth; -1 never

    const void* wallet_ = nullptr;
    long long walletBase_ = 0, creditedBase_ = 0, spentBase_ = 0;
    long long purchases_ = 0;  // prices of the purchases seen since the wallet's base
    int shelves_ = 0;
    bool cashier_ = false;
    StaffPurchases staff_;   // hires, upgrade steps and level as last seen
    long long bonuses_ = 0;  // level-up bonuses credited since the wallet's base
    bool walletReported_ = false;
    bool rushSeen_ = false;  // a rush ran since the wallet's base: two bill values
    long long BillUnit(const CashManager& wallet, const RushManager* rush) const;

    bool warm_ = false;
    Peak routines_, tweens_, objects_;
    bool leakReported_[3] = {};
};

}  // namespace sf
