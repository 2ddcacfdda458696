#include <gtest/gtest.h>

#include <sstream>

#include "app/sim/Autoplay.h"
#include "app/sim/Sim.h"
#include "app/sim/SoakChecker.h"
#include "platform/Animator.h"
#include "platform/NavMeshAgent.h"
#include "store/ItemPoolControl.h"
#include "store/ItemPositionControl.h"
#include "tests/staff/StaffFixture.h"

namespace sf {
namespace {

class DeliveryBoy : public StaffFixture {
protected:
    void SetUp() override {
        StaffFixture::SetUp();
        Buy(2);
        Data().milkShelf->SetActive(true);
        Data().milkInv->SetActive(true);
        Frames(2);  // the shelf fills itself before its first frame
        Money(150);
        hire->UnlockAsst(ShelfType::Milk);
        boy = Data().milkBoy->GetComponent<DeliveryBoyManager>();
        shelf = Data().MilkList;
        ASSERT_TRUE(boy->gameObject->ActiveSelf());
    }
    // Puts the shelf at `n` items through the pool, as fillers and customers do.
    void SetCount(int n) {
        ItemPoolControl& pools = *ItemPoolControl::Instance;
        while (shelf->count > n) {
            ItemPositionControl* item = shelf->Inventory.back();
            shelf->Inventory.pop_back();
            shelf->count -= 1;
            pools.PutBackItem(item);
        }
        while (shelf->count < n) {
            ItemPositionControl* item = pools.PoolAItem(shelf->productType);
            item->gameObject->SetActive(true);
            shelf->PlaceItem(item);
        }
    }
    // Runs until `done` or `limit` seconds; false when it did not come.
    template <typename F>
    bool RunUntil(F done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 50); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    DeliveryBoyManager* boy = nullptr;
    ShelfManager* shelf = nullptr;
};

TEST_F(DeliveryBoy, TakesWhatTheShelfHasRoomForAndUnloadsItOneByOne) {
    assistants->currentCapacity = 5;
    assistants->UpdateAllDeliveryBoy();
    SetCount(9);
    ASSERT_TRUE(RunUntil([&] { return boy->itemCount == 1; }, 30));
    const double first = world.time.time;
    ASSERT_TRUE(RunUntil([&] { return boy->itemCount == 2; }, 3));
    EXPECT_NEAR(world.time.time - first, 1.3, 0.05) << "one product every 1.3 s";
    ASSERT_TRUE(RunUntil([&] { return boy->itemCount == 3; }, 3));
    // Three is the shelf's room: it leaves for the shelf with three, not five.
    ASSERT_TRUE(RunUntil([&] { return shelf->count > 9; }, 30));
    EXPECT_EQ(shelf->count + boy->itemCount, 12);
    EXPECT_FALSE(shelf->canGive) << "customers wait while it unloads";
    Seconds(0.05);
    ASSERT_TRUE(RunUntil([&] { return shelf->count == 12; }, 1));
    EXPECT_EQ(boy->itemCount, 0);
    EXPECT_EQ(static_cast<int>(shelf->Inventory.size()), 12);
    Seconds(0.45);
    EXPECT_FALSE(shelf->canGive) << "it stands half a second after the last";
    Seconds(0.2);
    EXPECT_TRUE(shelf->canGive);
    EXPECT_LT(glm::distance(boy->agent->destination(), boy->inventory->Position()), 1e-3f)
        << "and walks back to its pile";
}

TEST_F(DeliveryBoy, AtAFullShelfItWalksToAndFroEmptyHanded) {
    SetCount(12);
    // It turns as soon as its reach meets the pile's or the shelf's trigger.
    int turns = 0;
    Vector3 heading = boy->agent->destination();
    for (int i = 0; i < 40 * 50; ++i) {
        Frames(1);
        EXPECT_EQ(boy->itemCount, 0);
        if (glm::distance(boy->agent->destination(), heading) > 1) {
            heading = boy->agent->destination();
            ++turns;
        }
    }
    EXPECT_GE(turns, 4);
    EXPECT_EQ(shelf->count, 12);
}

TEST_F(DeliveryBoy, WithRoomForOneItShuttlesThatOneUntilThereIsRoomForTwo) {
    SetCount(11);
    ASSERT_TRUE(RunUntil([&] { return boy->itemCount == 1; }, 30));
    Seconds(20);
    EXPECT_EQ(boy->itemCount, 1);
    EXPECT_EQ(shelf->count, 11);
    SetCount(10);  // a customer took one
    ASSERT_TRUE(RunUntil([&] { return shelf->count == 12; }, 30));
    EXPECT_EQ(boy->itemCount, 0);
}

TEST_F(DeliveryBoy, WithCapacityOneItNeverUnloads) {
    assistants->currentCapacity = 1;
    assistants->UpdateAllDeliveryBoy();
    SetCount(6);
    Seconds(30);
    EXPECT_EQ(shelf->count, 6);
    EXPECT_LE(boy->itemCount, 1);
}

TEST_F(DeliveryBoy, ItsWalkFollowsItsRealSpeedAndAFasterStepTakesEffectAtTheNextTurn) {
    SetCount(6);
    Animator& anim = *boy->anim;
    Seconds(0.5);  // walking to its pile
    const float walking = glm::length(boy->agent->velocity());
    ASSERT_GT(walking, 1);
    Frames(1);
    EXPECT_NEAR(anim.speed, glm::length(boy->agent->velocity()) / boy->mainSpeed, 0.05f);
    Money(100000);
    Data().numOfAssitantUnlocked = 3;
    assistants->OnUpdateButtonPressed(static_cast<int>(AssitantUpdateType::Speed));
    EXPECT_NEAR(boy->mainSpeed, 3.3f, 1e-4f);
    EXPECT_NEAR(boy->agent->speed, 3.0f, 1e-4f) << "not before its next destination";
    ASSERT_TRUE(RunUntil([&] { return boy->agent->speed > 3.2f; }, 40));
}

TEST_F(DeliveryBoy, LeavingThePileLosesAHalfTakenProduct) {
    SetCount(0);
    ASSERT_TRUE(RunUntil([&] { return boy->time > 0.6f; }, 30));
    boy->agent->Warp(boy->shelf->Position());
    Frames(3);
    EXPECT_EQ(boy->time, 0);
    EXPECT_EQ(boy->itemCount, 0);
}

// The back row's piles stand close behind their shelves: the reach stays in the shelf's
// trigger all the way from the pile, so only arriving at the shelf can start the unloading.
TEST_F(DeliveryBoy, AnAssistantWhosePileStandsCloseBehindItsShelfStillUnloads) {
    Buy(4);
    Data().bananaShelf->SetActive(true);
    Data().bananaInv->SetActive(true);
    Frames(2);
    Money(1000);
    hire->UnlockAsst(ShelfType::Banana);
    shelf = Data().BananaList;
    const int before = shelf->count;
    ASSERT_TRUE(RunUntil([&] { return shelf->count > before; }, 40));
    // Full, it goes to and fro empty-handed; emptied again, it comes back with products.
    ASSERT_TRUE(RunUntil([&] { return shelf->count == 12; }, 60));
    Seconds(10);
    SetCount(4);
    ASSERT_TRUE(RunUntil([&] { return shelf->count > 4; }, 40));
    EXPECT_EQ(shelf->count, static_cast<int>(shelf->Inventory.size()));
}

// A fully built shop: eight assistants, the bot restocking too and customers taking, for ten
// minutes; every second each shelf's count is its items, each item in one place.
TEST(DeliveryBoys, EveryShelfCountStaysTrueWithAssistantsThePlayerAndCustomers) {
    SimOptions options;
    Simulator sim(options);
    AutoplayOptions o;
    o.seconds = 600;
    o.built = true;
    o.soak = true;
    nlohmann::json report;
    std::string plot;
    std::ostringstream err;
    EXPECT_EQ(RunAutoplay(sim, o, report, plot, err), 0) << err.str();
    EXPECT_EQ(report["soak"]["violations"].get<int>(), 0) << err.str();
    // Every assistant really restocks its shelf, and fills it now and then.
    ASSERT_EQ(report["assistants"].size(), 8u);
    for (const auto& a : report["assistants"]) {
        EXPECT_GT(a["itemsDelivered"].get<int>(), 0) << a.dump();
        EXPECT_GT(a["timesFilled"].get<int>(), 0) << a.dump();
    }
}

}  // namespace
}  // namespace sf
