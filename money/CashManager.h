// CashManager: the wallet. One integer balance, saved under "money" on every change, with the
// one money-changed event that every price display listens to.
#pragma once

#include "platform/Event.h"
#include "platform/GameObject.h"

namespace sf {

class Text;

// Where credited money came from, for the run reports: bills of walk-in customers, bills
// of the truck, the other shops' passive income, rewarded ads.
enum class IncomeSource { WalkIns, Trucks, Passive, Ads };
inline constexpr int kIncomeSources = 4;

class CashManager : public Component {
public:
    static inline CashManager* instance = nullptr;
    // Fired after every change of the balance, increases and decreases alike.
    static inline Event<> OnMoneyIncreased;

    Text* moneyText = nullptr;  // shows the balance as a plain number
    int money = 0;              // may go below 0: callers test affordability themselves
    int increaseAmount = 10;    // the value of one bill
    // What UpdateMoney added and took since the wallet woke, so the balance can be checked
    // against them: money == the balance read at Awake + totalCredited - totalSpent.
    long long totalCredited = 0;
    long long totalSpent = 0;
    long long creditedBy[kIncomeSources] = {};  // totalCredited by IncomeSource

    void Awake() override;  // reads the saved balance and shows it
    void Start() override;  // UpdateMoney(0): every subscriber sees the loaded balance
    void OnDestroy() override;

    // Adds `amount` (negative to spend), saves, shows and fires the money-changed event.
    void UpdateMoney(int amount, IncomeSource source = IncomeSource::WalkIns);

    void Inspect(Inspector& v) override;

private:
    void ShowMoney();
};

}  // namespace sf
