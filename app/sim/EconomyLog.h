// The economy of a run, read from the scene after every frame: the wallet over time, each
// purchase with its time and price, customers served at the counter, bills collected. It
// only reads the game. Storage is reserved up front, so watching allocates nothing.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/sim/StaffPurchases.h"
#include "platform/Handle.h"

namespace sf {

class World;
class DataManager;

// A purchase's name kept in place (cut at 39 characters), so that logging one allocates
// nothing.
class PurchaseName {
public:
    PurchaseName(std::string_view s = {})
        : size_(static_cast<unsigned char>(std::min(s.size(), kRoom))) {
        std::copy_n(s.data(), size_, text_.data());
    }
    operator std::string_view() const { return {text_.data(), size_}; }

private:
    static constexpr size_t kRoom = 39;
    std::array<char, kRoom> text_{};
    unsigned char size_ = 0;
};

struct Purchase {
    double time = 0;    // game seconds since the log began
    PurchaseName what;  // "MilkShelf", "cashier"
    int price = 0;
    int shelves = 0;  // shelves bought after it (the free first one not counted)
};

struct LevelReached {
    double time = 0;
    int level = 0;
};

struct MoneySample {
    double time = 0;
    int money = 0;
};

class EconomyLog {
public:
    // `plannedSeconds` sets the sampling: about 2,000 samples over the run, one a second at most.
    explicit EconomyLog(double plannedSeconds);

    void Observe(World& world);  // after every frame

    const std::vector<MoneySample>& Money() const { return money_; }
    const std::vector<Purchase>& Purchases() const { return purchases_; }
    int CustomersServed() const { return served_; }
    long long BillsCollected() const;
    long long MoneyCredited() const { return creditedBefore_ + credited_; }
    long long MoneySpent() const { return spentBefore_ + spent_; }
    // Game seconds at which the shelves bought reached `count` (1: the second shelf); -1
    // when they never did.
    double TimeToShelves(int count) const;
    double TimeToCashier() const;  // -1 when not bought
    // Game seconds at which shop `area` (2 or 3) was bought on the map; -1 when it was not.
    double TimeToShop(int area) const;
    // Money credited while scene `index` (1 … 3 a shop, 4 the map) was loaded, by source
    // (walk-ins, trucks, passive, ads).
    long long CreditedIn(int index, int source) const { return bySource_[index][source]; }
    // The `nth` (from 1) purchase named `what`, and the first upgrade step of any kind.
    double TimeToPurchase(std::string_view what, int nth) const;
    double TimeToFirstUpgrade() const;
    const std::vector<LevelReached>& Levels() const { return levels_; }
    double Elapsed() const { return elapsed_; }
    int FinalMoney() const { return lastMoney_; }

    nlohmann::json Json() const;

private:
    void Rebase(DataManager* data);

    double interval_ = 1;
    double start_ = -1;  // game time of the first observation
    double elapsed_ = 0;
    double nextSample_ = 0;
    DataManager* data_ = nullptr;
    int shelves_ = 0;
    bool unlocked_[8] = {};
    bool cashier_ = false;
    StaffPurchases staff_;
    std::vector<unsigned char> queued_;  // per pooled customer: waiting at the counter
    int served_ = 0;
    // The wallet's own counters, as far as this log saw them: of wallets gone with their
    // scene, and of the current one since it was first seen.
    long long creditedBefore_ = 0, spentBefore_ = 0;
    long long credited_ = 0, spent_ = 0;
    long long walletCredited_ = 0, walletSpent_ = 0;  // the current wallet's, when first seen
    const void* wallet_ = nullptr;
    ObjectId walletId_;
    long long walletBy_[4] = {};     // the current wallet's credits by source, last frame
    long long bySource_[5][4] = {};  // by scene index and source
    double shopTimes_[4] = {-1, -1, -1, -1};
    int shopsBought_ = 0;
    long long lastSpent_ = 0;
    int billValue_ = 10;
    int lastMoney_ = 0;
    std::vector<MoneySample> money_;
    std::vector<Purchase> purchases_;
    std::vector<LevelReached> levels_;
    long long bonuses_ = 0;    // level-up bonuses among the credits
    long long rushBonus_ = 0;  // the rushes' +5 a bill among them
};

}  // namespace sf
