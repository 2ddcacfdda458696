// The customer spawners on the real shop floor: which shelves they choose, when they send,
// and when they hold back.
#include <string>

#include "ShopFloor.h"
#include "platform/ui/Image.h"

namespace sf {
namespace {

class Spawning : public ShopFloor {
protected:
    // Customers this spawner has sent that are still out of the pool.
    int SentBy(const CustomerSpawner& spawner) {
        int n = 0;
        for (CustomerController* c : InUse())
            n += c->transform().Parent() == &spawner.transform() ? 1 : 0;
        return n;
    }
    // Restarts the spawning loop of c1 with the given interval and no first delay, and
    // silences c2.
    CustomerSpawner& OnlyFirstSpawner(float spawnTime) {
        CustomerSpawner& s = *Data().c1;
        Data().c2->gameObject->SetActive(false);
        s.StopAllRoutines();
        s.StartOnDelay = false;
        s.spawnTime = spawnTime;
        s.StartRoutine(s.InvokeSpawn());
        return s;
    }
    // The seconds at which the spawner sent its first `n` customers, from now.
    std::vector<double> SpawnTimes(const CustomerSpawner& s, size_t n, double limit) {
        std::vector<double> at;
        int seen = SentBy(s);
        for (double t = 0; t <= limit && at.size() < n; t += kStep) {
            const int now = SentBy(s);
            if (now > seen) at.push_back(t);
            seen = now;
            world.Tick(kFrame);
        }
        return at;
    }
};

TEST_F(Spawning, BeforeTheFirstCustomerOfTheGameBothSpawnersStaySilent) {
    Enter();
    Run(30);
    EXPECT_TRUE(InUse().empty());
    Data().ActivateFirstCustomer();  // the player walks through the door
    EXPECT_EQ(InUse().size(), 1u) << "the apple shelf's first customer";
    Run(2.1);  // one spawner sends at once, the other after 1 to 2 s
    EXPECT_EQ(SentBy(*Data().c1), 1);
    EXPECT_EQ(SentBy(*Data().c2), 1);
}

TEST_F(Spawning, TheDelayedSpawnerSendsItsFirstCustomerOneToTwoSecondsAfterTheOther) {
    Enter();
    CustomerSpawner& delayed = Data().c1->StartOnDelay ? *Data().c1 : *Data().c2;
    CustomerSpawner& prompt = Data().c1->StartOnDelay ? *Data().c2 : *Data().c1;
    ASSERT_NE(delayed.StartOnDelay, prompt.StartOnDelay);
    Data().ActivateFirstCustomer();
    const std::vector<double> first = SpawnTimes(prompt, 1, 1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_LE(first[0], 0.04);
    EXPECT_EQ(SentBy(delayed), 0);
    const std::vector<double> late = SpawnTimes(delayed, 1, 3);
    ASSERT_EQ(late.size(), 1u);
    EXPECT_GE(late[0], 1 - 0.05);
    EXPECT_LE(late[0], 2 + 0.05);
}

TEST_F(Spawning, TheIntervalIsTheSpawnTimeButNeverLessThanThreeSeconds) {
    struct Case {
        float spawnTime;
        double interval;
    };
    for (const Case& k : {Case{11, 11}, Case{4.5f, 4.5}, Case{2.2f, 3}}) {
        SaveArea1(7);  // all eight shelves, so no shelf runs out of room
        Prefs().SetInt("FirstCustomer", 1);
        Prefs().SetInt("Cashier1", 1);  // and the queue never grows long enough to matter
        Enter();
        CustomerSpawner& s = OnlyFirstSpawner(k.spawnTime);
        const std::vector<double> at = SpawnTimes(s, 3, 3 * k.interval);
        ASSERT_EQ(at.size(), 3u) << k.spawnTime;
        EXPECT_NEAR(at[1] - at[0], k.interval, 0.03) << k.spawnTime;
        EXPECT_NEAR(at[2] - at[1], k.interval, 0.03) << k.spawnTime;
        EXPECT_FLOAT_EQ(s.spawnTime, static_cast<float>(k.interval)) << "the raised value is kept";
    }
}

TEST_F(Spawning, CustomersGoOnlyToBoughtShelvesWithFewerThanThreeAssigned) {
    SaveArea1(1);  // apple and milk
    Enter();
    CustomerSpawner& s = *Data().c1;
    ShelfManager& milk = *Data().MilkList;
    Apple().currentLimit = 3;
    for (int i = 0; i < 3; ++i) {
        s.Spawn();
        EXPECT_EQ(Newest()->shelf, &milk) << i;
        EXPECT_EQ(Newest()->DemandSprite->sprite, "milk");
    }
    EXPECT_EQ(milk.currentLimit, 3);
    const size_t before = InUse().size();
    s.Spawn();
    EXPECT_EQ(InUse().size(), before) << "both shelves are full of customers";
    for (CustomerController* c : InUse()) EXPECT_NE(c->shelf, Data().WaterList) << "not bought";
}

TEST_F(Spawning, AttemptsFillEveryBoughtShelfToThreeCustomersAndNoFurther) {
    SaveArea1(7);
    Enter();  // the area has placed one customer at each shelf but the apple one
    for (int i = 0; i < 30; ++i) Data().c1->Spawn();
    for (int p = 0; p < kProductCount; ++p)
        EXPECT_EQ(Data().ShelfList(static_cast<ProductType>(p))->currentLimit, 3) << p;
    EXPECT_EQ(InUse().size(), 24u);
}

TEST_F(Spawning, AnAttemptSendsNobodyWhileTheDeskIsPiledOrTheCounterCrowded) {
    struct Case {
        size_t bills;
        size_t queued;
        bool sends;
    };
    const Case cases[] = {{99, 0, true}, {100, 0, false}, {0, 10, true}, {0, 11, false}};
    Enter();
    for (const Case& k : cases) {
        // Only their number matters to the spawner; no frame runs while they stand in.
        Counter().Moneys.assign(k.bills, nullptr);
        Counter().customers.assign(k.queued, nullptr);
        Apple().currentLimit = 0;
        const size_t before = InUse().size();
        Data().c1->Spawn();
        EXPECT_EQ(InUse().size() - before, k.sends ? 1u : 0u)
            << k.bills << " bills, " << k.queued << " queued";
        Counter().Moneys.clear();
        Counter().customers.clear();
    }
}

TEST_F(Spawning, ASpawnedCustomerStartsAtItsSpawnerAndLeavesByItsExit) {
    Enter();
    CustomerSpawner& s = *Data().c2;
    s.Spawn();
    CustomerController* c = Newest();
    EXPECT_NEAR(glm::distance(c->transform().Position(), s.transform().Position()), 0, 1e-4);
    EXPECT_EQ(c->exitPoint, s.exit);
    EXPECT_EQ(c->cashCounterManager, s.cashCounterManager);
    EXPECT_EQ(c->demand, s.demand);
    EXPECT_EQ(c->destination, Apple().getPos);
}

}  // namespace
}  // namespace sf
