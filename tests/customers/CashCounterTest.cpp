// The cash counter on the real shop floor: the desk stack, the queue, serving and collecting,
// the cashier and the desk's bills across a restart.
#include <algorithm>

#include "ShopFloor.h"
#include "customers/CashierUnlockPanelControl.h"
#include "platform/Camera.h"
#include "platform/null/NullAudio.h"
#include "platform/null/NullHaptics.h"
#include "player/CameraFollower.h"
#include "player/PlayerManager.h"
#include "progression/TutorialManager.h"
#include "staff/StaffPanelControl.h"
#include "upgrades/RewardedButtonControl.h"
#include "upgrades/UpdateButtonControl.h"

namespace sf {
namespace {

// Adds the helpers that the queue tests share. Queue brings customers to the counter and returns
// them in joining order; ServedTimes then runs the world and notes when each of them was served,
// in that same order.
class CashCounter : public ShopFloor {
protected:
    // The cast is unchecked. It holds only as long as the fixture's world runs on the null audio
    // service, and the same goes for the haptics below.
    NullAudio& Sounds() { return static_cast<NullAudio&>(world.GetServices().Audio()); }
    NullHaptics& Haptics() { return static_cast<NullHaptics&>(world.GetServices().Haptics()); }
    CashierUnlockPanelControl& CashierRow() {
        return *world.FindObjectOfType<CashierUnlockPanelControl>(true);  // in the staff panel
    }
    // Sends `n` customers from the floor in front of the counter and runs until all queued;
    // returns them in the order they joined.
    std::vector<CustomerController*> Queue(int n) {
        // walking keeps the order of sending, joined the order of arrival. The two may differ, and
        // the tests compare the counter's queue with the second.
        std::vector<CustomerController*> walking, joined;
        // The starting points are spread out, 1.2 apart in x and 1 in z: the first customer starts
        // at (4.5, -1.5), the third at (6.9, 0.5).
        for (int i = 0; i < n; ++i)
            walking.push_back(SendToCounter(InFrontOfCounter(4.5f + 1.2f * static_cast<float>(i),
                                                             -1.5f + static_cast<float>(i))));
        // The condition doubles as the recorder: each time it is asked, it appends those who have
        // joined since. Two who join between the same two checks are recorded in the order they
        // were sent.
        RunUntil(
            [&] {
                for (CustomerController* c : walking)
                    if (c->isaddToCounter &&
                        std::find(joined.begin(), joined.end(), c) == joined.end())
                        joined.push_back(c);
                return joined.size() == walking.size();
            },
            15);
        EXPECT_EQ(joined.size(), walking.size()) << "every customer joins the queue";
        return joined;
    }
    // Runs until every customer has been served; the seconds at which each was, by customer.
    std::vector<double> ServedTimes(const std::vector<CustomerController*>& queue, double limit,
                                    bool asThePlayer) {
        // -1 means not served yet. A customer still waiting at the limit keeps it, so callers test
        // for at least 0 before trusting a time.
        std::vector<double> at(queue.size(), -1);
        double t = 0;
        for (int frame = 0; t <= limit; ++frame, t += kStep) {
            // The player standing at the counter starts a serving every 0.5 s.
            if (asThePlayer && frame % 25 == 0) Counter().StartRoutine(Counter().GetCash());
            world.Tick(kFrame);
            // isCash turning false is the sign that a customer has been served. Only the first
            // frame that shows it is recorded.
            for (size_t i = 0; i < queue.size(); ++i)
                if (at[i] < 0 && !queue[i]->isCash) at[i] = t;
            // Stops as soon as nobody is left waiting, so the time that has passed on return
            // depends on the last serving and not on the limit.
            if (std::none_of(at.begin(), at.end(), [](double s) { return s < 0; })) break;
        }
        return at;
    }
};

// Bill k lies at x = (k % 3) * 0.5 and y = (k / 3) * 0.25 from the first place. Bill 5, for
// example, is third in the second layer, at x 1 and y 0.25.
TEST_F(CashCounter, BillsLieInRowsOfThreeHalfAMetreApartInLayersAQuarterMetreHigh) {
    Enter();
    PayBills(7);
    Run(0.52);
    // Places are measured from firstPose, so the expected table holds wherever the desk stands in
    // the shop.
    const Vector3 base = Counter().firstPose->Position();
    const Vector3 expected[7] = {{0, 0, 0},        {0.5f, 0, 0},  {1, 0, 0},   {0, 0.25f, 0},
                                 {0.5f, 0.25f, 0}, {1, 0.25f, 0}, {0, 0.5f, 0}};
    for (size_t k = 0; k < 7; ++k) {
        const Vector3 at = Counter().Moneys[k]->transform().Position() - base;
        EXPECT_NEAR(glm::distance(at, expected[k]), 0, 1e-4) << "bill " << k;
    }
}

TEST_F(CashCounter, ThePlayerServesTheQueueInOrderOfArrivalHalfASecondApartThreeBillsEach) {
    Enter();
    const std::vector<CustomerController*> queue = Queue(4);
    ASSERT_EQ(Counter().customers, queue) << "the queue keeps the order of arrival";
    const std::vector<double> at = ServedTimes(queue, 5, true);
    for (size_t i = 0; i < at.size(); ++i) {
        ASSERT_GE(at[i], 0) << i;
        if (i > 0) {
            // The small allowance covers rounding, as the times are sums of many frame steps.
            EXPECT_GE(at[i] - at[i - 1], 0.5 - 1e-6) << "served one after another";
        }
    }
    // Four customers at three bills each leave 12.
    EXPECT_EQ(Counter().Moneys.size(), 12u);
    EXPECT_TRUE(Counter().customers.empty());
    EXPECT_FALSE(Counter().isOccupied);
}

TEST_F(CashCounter, SeveralServingsStartedTogetherServeOneCustomerEachInTurn) {
    Enter();
    const std::vector<CustomerController*> queue = Queue(3);
    // Five servings compete for three customers. Each must wait for the counter and then look at
    // the queue again, otherwise two could serve the same customer or one could reach into an
    // empty queue.
    for (int i = 0; i < 5; ++i) Counter().StartRoutine(Counter().GetCash());  // more than queued
    const std::vector<double> at = ServedTimes(queue, 3, false);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 0.5 - 1e-6);
    Run(0.1);
    EXPECT_EQ(Counter().Moneys.size(), 9u);
    EXPECT_FALSE(Counter().isOccupied) << "the spare servings find the queue empty and let go";
}

TEST_F(CashCounter, AServingStartedWithAnEmptyQueueReleasesTheCounterAtOnce) {
    Enter();
    // No frame runs between the start and the check, so the serving has to see the empty queue and
    // let go during its first step, before any wait.
    Counter().StartRoutine(Counter().GetCash());
    EXPECT_FALSE(Counter().isOccupied);
}

TEST_F(CashCounter, AHiredCashierServesEveryArrivingCustomerWithoutThePlayerAndQuietly) {
    // The hired flag is stored before the shop is entered, because the counter takes it up at its
    // start.
    Prefs().SetInt("Cashier1", 1);
    EnterFromStartup();
    ASSERT_TRUE(Counter().isCashier);
    EXPECT_TRUE(Counter().cashier->ActiveSelf());
    // Cleared after entering, so sounds from the start of the shop are not counted.
    Sounds().ClearPlays();
    const std::vector<CustomerController*> queue = Queue(2);
    const std::vector<double> at = ServedTimes(queue, 3, false);
    EXPECT_GE(at[0], 0);
    EXPECT_GE(at[1], 0);
    EXPECT_EQ(Counter().Moneys.size(), 6u);
    EXPECT_EQ(Sounds().PlayCount("MoneyThrow"), 0) << "bills land quietly with a cashier";
}

TEST_F(CashCounter, WithoutACashierEachBillLandsWithTheMoneyThrowSound) {
    EnterFromStartup();
    Sounds().ClearPlays();
    PayBills(3);
    EXPECT_EQ(Sounds().PlayCount("MoneyThrow"), 3);
}

// The three customers are already waiting when the cashier is bought, so no new arrival will set
// off a serving. The purchase itself has to get the queue moving.
TEST_F(CashCounter, BuyingTheCashierWithThreeQueuedServesThemAllAndShowsTheCashier) {
    EnterFromStartup();
    CashManager::instance->UpdateMoney(250);
    const std::vector<CustomerController*> queue = Queue(3);
    // The row is pressed in the open staff panel, with the tutorial's aura on the cashier's place.
    StaffPanelControl& panel = *Counter().staffPanel;
    // The panel is opened to full scale first, so that a scale of 0 after the press proves it was
    // closed by the purchase.
    panel.transform().SetLocalScale(Vector3(1.0f));
    // One assignment both hands the aura to the tutorial and keeps a pointer to it for the check
    // below.
    GameObject* aura = Data().player->tutorial->aura = world.CreateObject("Aura");
    CameraFollower& follower = *Camera::Main(world)->GetComponent<CameraFollower>();
    Sounds().ClearPlays();
    Haptics().Clear();
    CashierRow().OnCashierUnlockButtonPress();
    EXPECT_FLOAT_EQ(panel.transform().LocalScale().x, 0) << "the panel closes";
    EXPECT_FALSE(aura->ActiveSelf());
    EXPECT_TRUE(Counter().isCashier);
    EXPECT_EQ(Prefs().GetInt("Cashier1"), 1);
    // The cashier costs 200, so 250 leaves 50.
    EXPECT_EQ(CashManager::instance->money, 50);
    EXPECT_EQ(Sounds().PlayCount("ButtonSound"), 1);
    EXPECT_EQ(Haptics().Count(HapticPattern::Light), 1);
    EXPECT_FALSE(CashierRow().UnlockButton->gameObject->ActiveSelf());
    EXPECT_FALSE(CashierRow().RewardButton->gameObject->ActiveSelf());
    EXPECT_TRUE(CashierRow().UnlockedTick->ActiveSelf());
    // No frame has run since the press: the payment, the flag and the closed panel take effect at
    // once, while the cashier's appearance waits.
    EXPECT_FALSE(Counter().cashier->ActiveSelf());

    // 0.52 s ends just after the 0.5 s delay, early enough to see the cashier still at scale 0
    // before it grows.
    Run(0.52);
    EXPECT_TRUE(Counter().cashier->ActiveSelf()) << "the cashier shows up after 0.5 s";
    EXPECT_EQ(follower.target, &Counter().cashier->transform) << "and the camera goes to see it";
    EXPECT_FLOAT_EQ(follower.smoothSpeed, 0.75f);
    EXPECT_FLOAT_EQ(Counter().cashier->transform.LocalScale().x, 0) << "and grows in from nothing";
    const std::vector<double> at = ServedTimes(queue, 2, false);
    for (size_t i = 0; i < at.size(); ++i) EXPECT_GE(at[i], 0) << "served without the player " << i;
    Run(0.5);  // 1.45 s after the purchase
    EXPECT_EQ(Sounds().PlayCount("CashierSpawn"), 1);
    EXPECT_EQ(Haptics().Count(HapticPattern::Success), 1);
    Run(1.0);
    EXPECT_NEAR(Counter().cashier->transform.LocalScale().x, 1, 1e-3)
        << "back at rest after its punch";
    EXPECT_EQ(Counter().Moneys.size(), 9u);
    Run(0.6);  // over 3 s after the purchase
    EXPECT_EQ(follower.target, &Data().player->transform()) << "back to the player";
    EXPECT_FLOAT_EQ(follower.smoothSpeed, 0.2f);
}

TEST_F(CashCounter, PressingTheCashierButtonWithTooLittleMoneyOnlyClicks) {
    EnterFromStartup();
    // 199 is one short of the price of 200, the closest amount that must still be refused.
    CashManager::instance->UpdateMoney(199);
    Sounds().ClearPlays();
    Haptics().Clear();
    CashierRow().OnCashierUnlockButtonPress();
    Run(2);
    EXPECT_FALSE(Counter().isCashier);
    EXPECT_EQ(CashManager::instance->money, 199);
    EXPECT_EQ(Prefs().GetInt("Cashier1"), 0);
    EXPECT_FALSE(Counter().cashier->ActiveSelf());
    // The totals count sounds and haptics of any kind, so one of each leaves room for nothing but
    // the click.
    EXPECT_EQ(Sounds().TotalPlays(), 1u);
    EXPECT_EQ(Haptics().Total(), 1);
    EXPECT_TRUE(CashierRow().UnlockButton->gameObject->ActiveSelf());
    EXPECT_EQ(CashierRow().UnlockButton->Price, 200);
}

TEST_F(CashCounter, TheCashierCollectsTheDeskOnlyOnceTheNextShopIsOpen) {
    struct Case {
        int area;
        bool nextShopOpen;
        bool cashier;
        bool collects;
    };
    // Collecting needs both the cashier and the next shop; the second and third rows each take one
    // of them away. Area 3 is the last shop, so its row sets a flag for an area 4 and must still
    // not collect.
    const Case cases[] = {{1, true, true, true},
                          {1, false, true, false},
                          {1, true, false, false},
                          {2, true, true, true},
                          {3, true, true, false}};
    for (const Case& k : cases) {
        Prefs().SetInt("Area" + std::to_string(k.area + 1), k.nextShopOpen ? 1 : 0);
        Prefs().SetInt("Cashier" + std::to_string(k.area), k.cashier ? 1 : 0);
        Enter(k.area);
        Enter(k.area);  // a second start, after any first-run reset of this area
        EXPECT_EQ(Counter().canCollectMoney, k.collects) << k.area << k.nextShopOpen << k.cashier;
        PayBills(4);
        Run(0.6);
        const int before = CashManager::instance->money;
        Queue(1);
        // Without a cashier nobody serves unasked, so the serving is started by hand. The payment
        // then arrives in each case and only the collecting differs.
        if (!k.cashier) Counter().StartRoutine(Counter().GetCash());
        Run(2.5);
        // Four bills from the start and three from the one customer make 7, either all collected
        // or all still on the desk.
        EXPECT_EQ(Counter().Moneys.size(), k.collects ? 0u : 7u)
            << k.area << k.nextShopOpen << k.cashier;
        EXPECT_EQ(CashManager::instance->money - before,
                  k.collects ? 7 * CashManager::instance->increaseAmount : 0);
    }
}

TEST_F(CashCounter, ServingAndCollectingNeverRunTogether) {
    Enter();
    PayBills(10);
    Run(0.6);
    Queue(1);
    Transform* collector = &Data().player->transform();
    // The collection is started first and marks itself at once, before any frame has run, so the
    // serving started next finds the desk busy and has to wait.
    Counter().StartRoutine(Counter().GetMoney(collector, false, 0.5f));
    Counter().StartRoutine(Counter().GetCash());
    EXPECT_TRUE(Counter().ismoneyMove);
    double servedAt = -1, collectedAt = -1;
    for (double t = 0; t < 2; t += kStep) {
        world.Tick(kFrame);
        if (Counter().ismoneyMove) {
            EXPECT_EQ(Counter().customers.size(), 1u) << "not served while collecting";
        }
        if (collectedAt < 0 && !Counter().ismoneyMove) collectedAt = t;
        if (servedAt < 0 && Counter().customers.empty()) servedAt = t;
    }
    // Ten bills at 0.04 s each take 0.4 s.
    EXPECT_NEAR(collectedAt, 0.4, 0.05);  // ten bills, 0.04 s apart
    // The serving may begin its own 0.5 s only after the collection has ended, so the gap between
    // the two must be at least that long.
    EXPECT_GE(servedAt - collectedAt, 0.5 - 1e-6);
    EXPECT_EQ(Counter().Moneys.size(), 3u) << "the new payment waits for the next collection";

    // And the other way round: a collection waits for the serving in progress.
    Queue(1);
    // Now the serving goes first. After 0.3 s it is still within its 0.5 s, so the collection may
    // not have begun. Once it ends, the collection takes the three bills left from before and the
    // three new ones.
    Counter().StartRoutine(Counter().GetCash());
    Counter().StartRoutine(Counter().GetMoney(collector, false, 0.5f));
    Run(0.3);
    EXPECT_FALSE(Counter().ismoneyMove);
    Run(0.5);
    EXPECT_TRUE(Counter().customers.empty());
    Run(0.5);
    EXPECT_TRUE(Counter().Moneys.empty()) << "all six bills went to the collector";
}

TEST_F(CashCounter, AServingWhoseOwnerIsSwitchedOffLetsGoOfTheCounter) {
    Enter();
    Queue(1);
    PlayerManager* player = Data().player;
    // The routine is started on the player, not on the counter, so it belongs to the player's
    // object and stops when that object is switched off.
    player->StartRoutine(Counter().GetCash());
    Run(0.2);
    // At 0.2 s the serving is under way and not yet done; without this check the release below
    // could pass for the wrong reason.
    ASSERT_TRUE(Counter().isOccupied);
    player->gameObject->SetActive(false);
    // Checked before another frame runs: the stopped serving must give the counter back as it
    // ends. If the flag stayed set, later servings would wait for good.
    EXPECT_FALSE(Counter().isOccupied);
    Counter().StartRoutine(Counter().GetCash());
    Run(0.52);
    EXPECT_TRUE(Counter().customers.empty()) << "the counter still serves";
}

TEST_F(CashCounter, DeskBillsLeftAtAPauseAreBackAtTheNextStartWithOrWithoutACashier) {
    EnterFromStartup();
    for (const bool cashier : {false, true}) {
        Prefs().SetInt("Cashier1", cashier ? 1 : 0);
        // The stored desk count is set to zero so that the second pass does not begin with the
        // bills of the first.
        Prefs().SetInt("CashCounter1", 0);
        world.LoadSceneNow(1);
        Run(0.1);
        ASSERT_EQ(Counter().isCashier, cashier);
        PayBills(10);
        Run(0.6);
        world.SendApplicationPause(true);
        EXPECT_EQ(Prefs().GetInt("CashCounter1"), 10) << cashier;

        world.LoadSceneNow(1);  // the next start of the area
        Run(0.1);
        EXPECT_EQ(Counter().cashCountNumber, 10);
        ASSERT_EQ(Counter().Moneys.size(), 10u) << "cashier " << cashier;
        // Restored bills must be like freshly paid ones: in use, active, attached to the counter
        // and at the place StackPlace gives for their index. Otherwise later payments would not
        // stack on them properly.
        for (size_t k = 0; k < 10; ++k) {
            MoneyManager* bill = Counter().Moneys[k];
            EXPECT_TRUE(bill->inUse && bill->gameObject->ActiveSelf());
            EXPECT_EQ(bill->transform().Parent(), &Counter().transform());
            EXPECT_NEAR(glm::distance(bill->transform().Position(), Counter().StackPlace(k)), 0,
                        1e-4);
        }
        // Nothing was paid since the restart, so this save must count the restored bills; writing
        // only new ones would store 0 and lose the money.
        world.SendApplicationPause(true);
        EXPECT_EQ(Prefs().GetInt("CashCounter1"), 10) << "the next save keeps them";

        const int before = CashManager::instance->money;
        Counter().StartRoutine(Counter().GetMoney(&Data().player->transform(), false, 0.5f));
        Run(1.5);
        EXPECT_EQ(CashManager::instance->money - before, 10 * CashManager::instance->increaseAmount)
            << "the money left on the desk is still there to collect";
    }
}

// The first visit takes care of the area's first start, then the bad count is stored and the
// second visit reads it. 50000 is cut to 1000, the top of the range, which also bounds how many
// bill objects are created.
TEST_F(CashCounter, ADamagedDeskCountPutsBackAtMostAThousandBillsWithOneLine) {
    Enter();
    Prefs().SetInt("CashCounter1", 50000);
    ScopedLogCapture log;
    Enter();
    EXPECT_TRUE(log.Contains("key 'CashCounter1' holds 50000, outside 0 to 1000; using 1000"));
    EXPECT_EQ(Counter().Moneys.size(), 1000u);
}

}  // namespace
}  // namespace sf
