// The player at the cash counter: serving the queue and collecting the desk.
#include "money/CashManager.h"
#include "platform/Rigidbody.h"
#include "player/PlayerManager.h"
#include "tests/customers/ShopFloor.h"

namespace sf {
namespace {

class AtTheCounter : public ShopFloor {
protected:
    void SetUp() override {
        EnterFromStartup();
        player = world.FindObjectOfType<PlayerManager>();
        // The wallet is read before any bill is paid, so the tests compare gains and do not depend
        // on the opening balance.
        start = CashManager::instance->money;
    }
    // The player's place at the counter, on the cashier's side.
    void StandAtCounter() {
        // The offset is relative to the counter, and clearing the velocity keeps leftover motion
        // from carrying the player out of reach.
        player->transform().SetPosition(Counter().transform().Position() + Vector3(0, 0, -1.5f));
        player->GetComponent<Rigidbody>()->velocity = Vector3(0.0f);
    }
    void WalkAway() { player->transform().SetPosition({0, 0, -4}); }

    PlayerManager* player = nullptr;
    int start = 0;
};

TEST_F(AtTheCounter, StandingThereCollectsEveryBillOnTheDeskIntoTheWallet) {
    PayBills(6);
    StandAtCounter();
    Run(4);
    EXPECT_TRUE(Counter().Moneys.empty());
    EXPECT_EQ(CashManager::instance->money, start + 6 * CashManager::instance->increaseAmount);
}

TEST_F(AtTheCounter, BillsLandingWhileThePlayerStaysAreCollectedToo) {
    StandAtCounter();
    // The player has already been standing there for a second, so collection cannot depend on
    // arriving after the bills.
    Run(1);
    PayBills(3);
    Run(3);
    EXPECT_TRUE(Counter().Moneys.empty());
    EXPECT_EQ(CashManager::instance->money, start + 3 * CashManager::instance->increaseAmount);
}

TEST_F(AtTheCounter, TheQueueIsServedOneCustomerEveryHalfSecondWhileThePlayerStands) {
    for (int i = 0; i < 3; ++i) SendToCounter(InFrontOfCounter(4.0f + i, 0.5f * i));
    RunUntil([&] { return Counter().customers.size() == 3; }, 20);
    ASSERT_EQ(Counter().customers.size(), 3u);
    StandAtCounter();
    // The first wait only has to succeed, because the time to the first service is not what is
    // tested. The second starts as the first customer leaves and so measures the gap between two
    // services, with a small allowance for rounding.
    const double first = RunUntil([&] { return Counter().customers.size() == 2; }, 3);
    const double second = RunUntil([&] { return Counter().customers.size() == 1; }, 3);
    EXPECT_GE(first, 0);
    EXPECT_GE(second, 0.5 - 1e-6);
    WalkAway();
    Run(3);
    EXPECT_EQ(Counter().customers.size(), 1u) << "nobody is served once the player has left";
}

TEST_F(AtTheCounter, OnceTheCashierCollectsThePlayerLeavesTheCounterAlone) {
    // The flag is set by hand, so no cashier has to be hired for this case.
    Counter().canCollectMoney = true;
    PayBills(3);
    StandAtCounter();
    Run(3);
    EXPECT_EQ(Counter().Moneys.size(), 3u);
    EXPECT_EQ(CashManager::instance->money, start);
}

}  // namespace
}  // namespace sf
