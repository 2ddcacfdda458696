// One customer's visit on the real shop floor: shelf, bag, queue, payment, exit, pool.
#include <string>

#include "ShopFloor.h"
#include "platform/Animator.h"
#include "platform/ui/Image.h"

namespace sf {
namespace {

using CustomerVisit = ShopFloor;

// Two gates let the test stop the visit and inspect it: canGive on the shelf holds the customer
// empty-handed, and the counter serves nobody until GetCash runs. Each is opened only after the
// waiting state has been checked.
TEST_F(CustomerVisit, ASpawnedCustomerShopsQueuesPaysThreeBillsAndGoesBackIntoThePool) {
    Enter();
    ShelfManager& shelf = Apple();
    shelf.canGive = false;  // someone is filling it when the customer arrives
    Data().c1->Spawn();
    CustomerController* c = Newest();
    ASSERT_TRUE(c->inUse);
    EXPECT_TRUE(c->gameObject->ActiveSelf());
    EXPECT_EQ(c->transform().Parent(), &Data().c1->transform());
    EXPECT_EQ(c->shelf, &shelf);
    EXPECT_EQ(shelf.currentLimit, 1);
    EXPECT_TRUE(c->isEmpty);
    EXPECT_EQ(c->DemandSprite->sprite, "apple");
    EXPECT_EQ(c->currentBag->transform.LocalScale(), Vector3(0.0f)) << "enters without a bag";

    // RunUntil gives -1 on a timeout and 0 if the condition already held, so demanding more than 0
    // proves both that the customer arrived and that it had to walk there.
    ASSERT_GT(RunUntil([&] { return Standing(*c); }, 15), 0) << "walks to the apple shelf";
    Run(1);
    EXPECT_TRUE(c->isEmpty) << "waits while the shelf is being filled";
    EXPECT_EQ(shelf.count, 6);

    shelf.canGive = true;
    Run(0.04);
    EXPECT_FALSE(c->isEmpty);
    EXPECT_TRUE(shelf.isOccupied);
    // For the two items taken here that is 0.5 + 2 * 0.1 + 1 = 1.7 s, so 1.8 s ends just after the
    // hand-over. The shelf has then gone from 6 to 4 and the customer's place in currentLimit is
    // free again.
    Run(1.8);  // 0.5 s, 0.1 s an item, 1 s
    EXPECT_EQ(shelf.count, 4);
    EXPECT_EQ(shelf.currentLimit, 0);
    EXPECT_FALSE(shelf.isOccupied);
    EXPECT_TRUE(c->isCash);
    Run(0.7);
    EXPECT_FLOAT_EQ(c->currentBag->transform.LocalScale().x, 1.5f) << "walks on with a full bag";

    ASSERT_GT(RunUntil([&] { return c->isaddToCounter; }, 15), 0) << "joins the queue";
    EXPECT_LT(glm::distance(c->transform().Position(), Counter().transform().Position()), 3.0f);
    EXPECT_EQ(Counter().customers, std::vector<CustomerController*>{c});
    EXPECT_TRUE(c->isCash);
    Run(2);
    EXPECT_TRUE(c->isCash) << "nobody serves it without the player or a cashier";

    // No player stands at the counter in this test, so the routine is started by hand. After 26
    // frames the customer has left the queue and its bills exist, but they need the second 0.52 s
    // to reach their stack places.
    Counter().StartRoutine(Counter().GetCash());  // as the player standing at the counter does
    Run(0.52);
    EXPECT_FALSE(c->isCash);
    EXPECT_TRUE(Counter().customers.empty());
    ASSERT_EQ(Counter().Moneys.size(), 3u);
    Run(0.52);  // the bills' jump onto the desk
    for (size_t k = 0; k < 3; ++k) {
        const Vector3 at = Counter().Moneys[k]->transform().Position();
        EXPECT_NEAR(glm::distance(at, Counter().StackPlace(k)), 0, 1e-4) << k;
        EXPECT_EQ(Counter().Moneys[k]->transform().Parent(), &Counter().transform());
    }

    ASSERT_GT(RunUntil([&] { return !c->inUse; }, 20), 0) << "walks out";
    EXPECT_FALSE(c->gameObject->ActiveSelf());
    EXPECT_EQ(c->transform().Parent(), &CustomerPool().transform());
    EXPECT_EQ(Counter().Moneys.size(), 3u) << "the bills wait on the desk for their collector";
}

TEST_F(CustomerVisit,
       ACustomerFacingTooFewItemsShowsItsDemandAfterThreeSecondsAndIsServedWhenRestocked) {
    Enter();
    ShelfManager& shelf = Apple();
    // The demand must be set before Spawn, because the customer takes it over from its spawner.
    Data().c1->demand = 8;  // the shelf holds 6
    Data().c1->Spawn();
    CustomerController* c = Newest();
    GameObject* picture = c->DemandSprite->gameObject;
    ASSERT_GT(RunUntil([&] { return Standing(*c); }, 15), 0);
    // 2.9 s and then 0.2 s more bracket the three-second limit: the picture is still hidden at 2.9
    // s and visible by 3.1 s.
    Run(2.9);
    EXPECT_FALSE(picture->ActiveSelf());
    Run(0.2);
    EXPECT_TRUE(picture->ActiveSelf()) << "3 s after it stopped at the shelf";
    EXPECT_TRUE(c->isEmpty);

    shelf.canGive = false;  // the filler's protocol: nobody is served while items arrive
    // 6 + 2 gives exactly the 8 items wanted, so once canGive is back on nothing but the stock
    // decides that the customer is served, and the shelf ends at 0.
    Restock(shelf, 2);
    Run(0.1);
    EXPECT_EQ(shelf.count, 8);
    EXPECT_TRUE(c->isEmpty) << "not served while the shelf is being filled";
    shelf.canGive = true;
    Run(0.04);
    EXPECT_FALSE(c->isEmpty);
    EXPECT_FALSE(picture->ActiveSelf());
    // Eight items take 0.5 + 0.8 + 1 = 2.3 s, which this covers.
    Run(2.5);
    EXPECT_EQ(shelf.count, 0);
    EXPECT_TRUE(c->isCash);
}

TEST_F(CustomerVisit, ACustomerServedWithinThreeSecondsNeverShowsItsDemand) {
    Enter();
    Data().c1->Spawn();
    CustomerController* c = Newest();
    bool shown = false;
    // The picture is checked before every frame and the result is latched, so even a single frame
    // of it would be caught. The returned time is ignored; the check of isaddToCounter below is
    // what reveals a timeout.
    RunUntil(
        [&] {
            shown = shown || c->DemandSprite->gameObject->ActiveSelf();
            return c->isaddToCounter;
        },
        20);
    EXPECT_TRUE(c->isaddToCounter);
    EXPECT_FALSE(shown);
}

TEST_F(CustomerVisit, ACustomerPushedAwayFromTheShelfWalksBackBeforeItIsServed) {
    Enter();
    Apple().canGive = false;
    Data().c1->Spawn();
    CustomerController* c = Newest();
    ASSERT_GT(RunUntil([&] { return Standing(*c); }, 15), 0);
    // The offset is about 4.95 long, well beyond the 2.5 within which a customer counts as
    // standing at its shelf. At speed 3.5 the next 0.1 s wins back only about 0.35, so the
    // customer is still out of reach when it is checked.
    c->transform().SetPosition(c->destination->Position() + Vector3(3.5f, 0, -3.5f));
    Apple().canGive = true;
    Run(0.1);
    EXPECT_TRUE(c->isEmpty) << "too far away to be served";
    EXPECT_FLOAT_EQ(c->agent->speed, 3.5f);
    ASSERT_GT(RunUntil([&] { return !c->isEmpty; }, 5), 0) << "served once back";
    EXPECT_LT(glm::distance(c->transform().Position(), c->destination->Position()), 2.5f);
}

TEST_F(CustomerVisit, EveryCustomerPaysThreeBillsWhateverItBought) {
    for (int wanted : {1, 5}) {
        // Each pass loads the area afresh, which restores the 6 apples and an empty desk. The
        // counts below rely on that: 1 wanted leaves 5, 5 wanted leave 1, and both pay 3 bills.
        Enter();
        Data().initialCustomerManager->demand = wanted;
        Data().initialCustomerManager->ActivateInitialCustomer(&Apple(), ProductType::Type01);
        CustomerController* c = Newest();
        ASSERT_GT(RunUntil([&] { return c->isaddToCounter; }, 20), 0) << wanted;
        EXPECT_EQ(Apple().count, 6 - wanted);
        Counter().StartRoutine(Counter().GetCash());
        Run(0.52);
        EXPECT_EQ(Counter().Moneys.size(), 3u) << wanted;
    }
}

TEST_F(CustomerVisit, CustomersComeInBothLooksAboutEqually) {
    Enter();
    int female = 0;
    constexpr int kCustomers = 60;
    for (int i = 0; i < kCustomers; ++i) {
        // The customer is taken straight from the pool and given its shelf before EnableCustomer.
        // It goes back before the next one is taken, so 60 looks are drawn without 60 customers
        // being out at once.
        CustomerController* c = CustomerPool().PoolAItem();
        c->shelf = &Apple();
        c->EnableCustomer(nullptr);  // no walk: only the look is of interest here
        const bool isFemale = c->FemaleCustomer->ActiveSelf();
        EXPECT_NE(isFemale, c->MaleCustomer->ActiveSelf()) << "one figure at a time";
        EXPECT_EQ(c->anim, isFemale ? c->FemaleCustomerAnimator : c->MaleCustomerAnimator);
        EXPECT_EQ(c->currentBag, isFemale ? c->FemaleCustomerBag : c->MaleCustomerBag);
        female += isFemale ? 1 : 0;
        CustomerPool().PutBackAItem(c);
    }
    // Both bounds are strict: with 60 customers, 21 to 39 women pass.
    EXPECT_GT(female, kCustomers / 3);
    EXPECT_LT(female, kCustomers * 2 / 3);
}

TEST_F(CustomerVisit, AWalkingCustomerDrivesItsWalkAnimationAndStandsStillAtTheShelf) {
    Enter();
    // Keeps the customer waiting at the shelf, so that it is still standing when its animation is
    // read a second after arrival.
    Apple().canGive = false;
    Data().c1->Spawn();
    CustomerController* c = Newest();
    Run(1.5);
    EXPECT_NEAR(c->anim->GetFloat("speed"), 3.5f, 0.1f);
    ASSERT_GT(RunUntil([&] { return Standing(*c); }, 15), 0);
    Run(1);
    EXPECT_FLOAT_EQ(c->anim->GetFloat("speed"), 0);
}

TEST_F(CustomerVisit, ACustomerWhoseShelfIsSwitchedOffWhileItWaitsLeavesAndReturnsToThePool) {
    Enter();
    // The customer must still be empty-handed when the shelf goes: one that has begun to receive
    // its items queues and pays instead, as the next test shows.
    Apple().canGive = false;
    Data().c1->Spawn();
    CustomerController* c = Newest();
    ASSERT_GT(RunUntil([&] { return Standing(*c); }, 15), 0);
    Data().appleShelf->SetActive(false);
    Run(0.04);
    EXPECT_EQ(Apple().currentLimit, 0);
    ASSERT_GT(RunUntil([&] { return !c->inUse; }, 20), 0);
    EXPECT_TRUE(Counter().customers.empty()) << "it leaves without queueing";
}

TEST_F(CustomerVisit, ACustomerWhoseShelfIsSwitchedOffBehindItStillQueuesPaysAndLeaves) {
    struct Case {
        const char* when;
        double after;  // seconds after the hand-over began
    };
    // Both times count from the moment isEmpty turns false. 0.6 s is just past the opening 0.5 s,
    // while items are handed over; 2.2 s outlasts the whole 0.5 + 0.1 * n + 1 s for up to 7 items,
    // more than the shelf's stock of 6.
    for (const Case& k : {Case{"while receiving", 0.6}, Case{"on the way to the counter", 2.2}}) {
        Enter();
        Data().initialCustomerManager->ActivateInitialCustomer(&Apple(), ProductType::Type01);
        CustomerController* c = Newest();
        ASSERT_GT(RunUntil([&] { return !c->isEmpty; }, 5), 0) << k.when;
        Run(k.after);
        Data().appleShelf->SetActive(false);
        ASSERT_GT(RunUntil([&] { return c->isaddToCounter; }, 20), 0) << k.when;
        Counter().StartRoutine(Counter().GetCash());
        Run(0.52);
        EXPECT_EQ(Counter().Moneys.size(), 3u) << k.when;
        EXPECT_GT(RunUntil([&] { return !c->inUse; }, 20), 0) << k.when;
    }
}

TEST_F(CustomerVisit, TheAreaPlacesOneWaitingCustomerAtEachBoughtShelf) {
    SaveArea1(2);  // apple, milk and water
    Prefs().SetInt("FirstCustomer", 1);
    // Enter is not used here because it runs three frames. With only one, the customers are still
    // within 0.05 of their start points when those are compared.
    world.LoadSceneNow(1);
    world.Tick(kFrame);  // the area places them before its first frame
    InitialCustomerManager& placer = *Data().initialCustomerManager;
    std::vector<CustomerController*> placed;
    // Spawners may have customers out as well, so the parent picks out those the placer put down.
    // Their order in the pool's list must match the shelf order, since the index below serves as
    // product type and as start point.
    for (CustomerController* c : InUse())
        if (c->transform().Parent() == &placer.transform()) placed.push_back(c);
    ASSERT_EQ(placed.size(), 3u);
    for (size_t i = 0; i < placed.size(); ++i) {
        CustomerController* c = placed[i];
        const auto product = static_cast<ProductType>(i);
        EXPECT_EQ(c->shelf, Data().ShelfList(product)) << i;
        EXPECT_EQ(c->shelf->currentLimit, 1) << i;
        EXPECT_EQ(c->destination, c->shelf->getPos) << i;
        EXPECT_EQ(c->exitPoint, placer.exit);
        EXPECT_EQ(c->cashCounterManager, &Counter());
        EXPECT_EQ(c->demand, placer.demand);
        EXPECT_EQ(c->DemandSprite->sprite, std::string(i == 0   ? "apple"
                                                       : i == 1 ? "milk"
                                                                : "water"));
        EXPECT_NEAR(glm::distance(c->transform().Position(),
                                  placer.InitialCustomerTransforms[i]->Position()),
                    0, 0.05)
            << "placed at its start point";
    }
    Run(0.1);
    for (CustomerController* c : placed) EXPECT_FALSE(c->isEmpty) << "placed right at its shelf";
}

}  // namespace
}  // namespace sf
