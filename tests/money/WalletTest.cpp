/*
 * Follows money from a bill on the cash desk to the wallet, and the pictures shown along the way.
 * A bill comes from a pool and sits in the desk's list; sending it takes it off the list, and
 * after a wait it flies to the player and its value is added to the wallet. The tests share the
 * singletons for the wallet, the desk and the pools, so those must exist before a bill is made.
 * Timing is checked by stepping the world to just before and just after the expected moment.
 */
#include <vector>

#include "customers/CashCounterManager.h"
#include "money/CashManager.h"
#include "money/DisplayMoneyControl.h"
#include "money/ExplodeCash.h"
#include "money/MoneyManager.h"
#include "platform/ui/Text.h"
#include "store/ObjectPoolerControl.h"
#include "tests/player/PlayerFixture.h"

namespace sf {
namespace {

class Wallet : public PlayerFixture {
protected:
    CashManager& Cash() { return *CashManager::instance; }
    // Readies a pooled bill as if it lay on the desk: switched on, in place and in the desk's
    // list. SendToPlayer is expected to take it off that list, so the entry has to be there first.
    MoneyManager* DeskBill(const Vector3& at) {
        MoneyManager* bill = ObjectPoolerControl::Instance->moneyPooler->PoolAItem();
        bill->gameObject->SetActive(true);
        bill->transform().SetPosition(at);
        CashCounterManager::Instance->Moneys.push_back(bill);
        return bill;
    }
    Transform* Collector() { return &player->transform(); }
};

TEST_F(Wallet, EveryChangeSavesAndFiresTheEventOnceEvenAChangeOfNothing) {
    int fired = 0;
    // The address of this local is the key of the subscription, so the same variable must be
    // passed to Unsubscribe.
    const int token = 0;
    CashManager::OnMoneyIncreased.Subscribe(&token, [&] { ++fired; });
    Cash().UpdateMoney(0);
    Cash().UpdateMoney(25);
    Cash().UpdateMoney(-5);
    // The event belongs to the class and outlives this test, while the handler refers to the local
    // counter, so it has to be removed before the test returns.
    CashManager::OnMoneyIncreased.Unsubscribe(&token);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(Cash().money, 20);
    // The default of -1 tells a missing entry from a saved amount.
    EXPECT_EQ(world.GetServices().Saves().GetInt("money", -1), 20);
    EXPECT_EQ(Cash().moneyText->text, "20");
}

TEST_F(Wallet, ABillCreditsTheValueABillHadWhenItSetOff) {
    MoneyManager* bill = DeskBill(player->transform().Position() + Vector3(0, 1.25f, 1));
    bill->SendToPlayer(Collector(), false, 0.5f);
    // The bill leaves the desk's list as soon as it is sent, before its wait and flight.
    EXPECT_TRUE(CashCounterManager::Instance->Moneys.empty());
    Seconds(0.5);                // it waits before it flies, then counts as it sets off
    Cash().increaseAmount += 5;  // a rush hour starting while it flies changes nothing for it
    Seconds(1);
    // The value was 10 when the bill set off. Reading it on landing instead would give 15.
    EXPECT_EQ(Cash().money, 10);
}

TEST_F(Wallet, AFlightLastsTheDistanceOverFiveOrTheDestroyTimeWhicheverIsShorter) {
    struct Case {
        float distance;
        double landsAfter;  // seconds after SendToPlayer
    };
    // At 1 unit the flight takes 1 / 5 = 0.2 s. At 10 units it would take 2 s, so the limit of 0.5
    // s applies. Both come after a wait of 0.5 s.
    for (const Case c : {Case{1, 0.5 + 0.2}, Case{10, 0.5 + 0.5}}) {
        MoneyManager* bill =
            DeskBill(player->transform().Position() + Vector3(0, 1.25f, c.distance));
        bill->SendToPlayer(Collector(), false, 0.5f);
        // Looks 0.06 s before the expected landing and then 0.04 s after it, which leaves a few
        // frames of play around the moment.
        Seconds(c.landsAfter - 0.06);
        EXPECT_TRUE(bill->inUse) << c.distance;
        Seconds(0.1);
        EXPECT_FALSE(bill->inUse) << c.distance;
        EXPECT_FALSE(bill->gameObject->ActiveSelf());
    }
}

TEST_F(Wallet, AFloatingAmountShowsItsTextAndIsBackInItsPoolAfterOnePointTwoSeconds) {
    DisplayMoneyControl* amount = ObjectPoolerControl::Instance->displayMoneyPooler->PoolAItem();
    amount->transform().SetPosition({0, 2.5f, 0});
    amount->EnableMoney(12);
    EXPECT_EQ(amount->moneyText->text, "+$12");
    EXPECT_TRUE(amount->gameObject->ActiveSelf());
    Seconds(1.16);
    EXPECT_TRUE(amount->inUse);
    EXPECT_GT(amount->transform().Position().y, 2.5f + 2.7f);
    Seconds(0.06);
    EXPECT_FALSE(amount->inUse);
    // The text is opaque again once it is back in the pool, so its next use does not start out
    // faded.
    EXPECT_FLOAT_EQ(amount->moneyText->color.a, 1.0f);
}

TEST_F(Wallet, ACollectedBillForThePlayerRaisesAFloatingAmountOverIt) {
    Cash().UpdateMoney(100 - Cash().money);  // so the wallet's total cannot pass for the amount
    Cash().increaseAmount = 7;
    const Vector3 at = player->transform().Position();
    MoneyManager* bill = DeskBill(at + Vector3(0, 1.25f, 1));
    bill->SendToPlayer(Collector(), true, 0.5f);
    auto shown = [] {
        std::vector<DisplayMoneyControl*> used;
        for (DisplayMoneyControl* a :
             ObjectPoolerControl::Instance->displayMoneyPooler->SpawnedItems)
            if (a->inUse) used.push_back(a);
        return used;
    };
    // It appears as the bill sets off, 0.5 s after it was sent.
    int frames = 0;
    // Stops after 40 frames, or 0.8 s, so that an amount that fails to appear ends in a failed
    // check and not an endless loop.
    while (shown().empty() && frames < 40) {
        Frames(1);
        ++frames;
    }
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_NEAR(frames * 0.02, 0.5, 0.03);
    DisplayMoneyControl* amount = shown()[0];
    EXPECT_EQ(amount->moneyText->text, "+$7");
    // Over the player: 2.5 up, up to half a unit to either side, then rising 2.75 to 3.75.
    const Vector3 start = amount->transform().Position();
    EXPECT_NEAR(start.x, at.x, 0.5f);
    EXPECT_FLOAT_EQ(start.z, at.z);
    // A rise of 3.75 in 0.75 s is 5 units a second, or 0.1 in one frame, which is how far the text
    // may have moved before it is first seen.
    EXPECT_NEAR(start.y, at.y + 2.5f, 3.75f / 0.75f * 0.02f + 1e-4f);  // at most a frame's rise
    // 0.8 s is past the 0.75 s of rising but short of the 1.2 s after which the text goes back to
    // its pool.
    Seconds(0.8);
    const Vector3 top = amount->transform().Position();
    EXPECT_FLOAT_EQ(top.x, start.x);
    EXPECT_FLOAT_EQ(top.z, start.z);
    EXPECT_GE(top.y, at.y + 2.5f + 2.75f - 1e-3f);
    EXPECT_LE(top.y, at.y + 2.5f + 3.75f + 1e-3f);
}

TEST_F(Wallet, ABurstOfEightSendsItsLastPictureAtPointFourNineAndIsGoneAfterThreeSeconds) {
    GameObject* hud = world.Find("HUD");
    GameObject* target = world.Find("HUD/MoneyPanel");
    GameObject* from = world.CreateObject("Button", hud);
    from->transform.SetPosition({360, 300, 0});
    GameObject* burstGo = world.CreateObject("Burst", hud);
    auto* burst = burstGo->AddComponent<ExplodeCash>();
    burst->picture = {"Cash", [](GameObject&) {}};
    // Unlike the raw pointer, the handle can be asked whether the object still exists after it is
    // destroyed.
    const Handle<GameObject> handle(burstGo);
    Audio().ClearPlays();
    burst->InitiateExplode(&hud->transform, {200, 100}, &target->transform, &from->transform, 8);
    EXPECT_EQ(Audio().PlayCount("MoneyCashRegister"), 1);
    // With pictures evenly spaced over 0.49 s, the gap is 0.07 s, so the seventh sets off at 0.42
    // s and lands at 0.77 s, and the eighth lands at 0.84 s.
    Seconds(0.82);
    EXPECT_EQ(burst->picturesArrived, 7);
    Seconds(0.04);  // the last one set off at 0.49 s and flies 0.35 s
    EXPECT_EQ(burst->picturesArrived, 8);
    EXPECT_EQ(Audio().PlayCount("MoneyExpense"), 8);
    // This brings the total to 2.96 s, and the next step to 3.06 s, on either side of the three
    // seconds.
    Seconds(2.1);
    EXPECT_TRUE(handle);
    Seconds(0.1);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace sf
