// The player's other interactions: the truck hand-over and the tutorial hooks.
#include "core/Constants.h"
#include "money/CashManager.h"
#include "orders/TruckManager.h"
#include "progression/TutorialManager.h"
#include "store/ItemPositionControl.h"
#include "store/ShelfUnlockManager.h"
#include "tests/player/PlayerFixture.h"

namespace sf {
namespace {

// PlayerFixture saves tutorial step 8 during set-up, so a test that wants a hook to play first
// calls Step to go back to the step it needs.
class Interaction : public PlayerFixture {
protected:
    TruckManager& Truck() {
        TruckManager& t = *TruckManager::instance;
        // The slots and the two end points are made only while the truck has none, so repeated
        // calls keep the same six slots.
        if (t.allChildren.empty()) {
            for (int i = 0; i < 6; ++i)
                t.allChildren.push_back(&world.CreateObject("Slot", t.gameObject)->transform);
            t.productStart = &world.CreateObject("Start", t.gameObject)->transform;
            t.productEnd = &world.CreateObject("End", t.gameObject)->transform;
        }
        return t;
    }
    // Lists the carried products from the bottom up as enum values, with Type01 as 0 and Type02 as
    // 1.
    std::vector<int> Stack() const {
        std::vector<int> s;
        for (const ItemPositionControl* i : player->Inventory)
            s.push_back(static_cast<int>(i->productType));
        return s;
    }
    TutorialManager& Tutorial() { return *player->tutorial; }
    // The steps whose triggers reached the tutorial: waiting to be shown, or on screen. Step 0
    // waits behind the loading screen in every fresh game and is left out.
    std::vector<int> Played() const {
        // Steps are checked in rising order, so the result is sorted whatever order the triggers
        // came in.
        std::vector<int> steps;
        for (int i = 1; i < TutorialManager::kStepCount; ++i)
            if (player->tutorial->IsWaiting(i) || player->tutorial->StepOnScreen() == i)
                steps.push_back(i);
        return steps;
    }
    void Step(int step) { world.GetServices().Saves().SetInt(Constants::TutorialIndex, step); }
};

TEST_F(Interaction, ATruckWantingTwoApplesTakesTheTwoLowestAndEndsTwoSecondsAfterTheWalk) {
    TruckManager& truck = Truck();
    truck.appleDemand = 2;
    truck.totalCount = 2;
    for (ProductType t : {ProductType::Type02, ProductType::Type01, ProductType::Type01,
                          ProductType::Type01, ProductType::Type02})
        player->Spawn(t);
    // The stack starts as 1, 0, 0, 0, 1 from the bottom. Taking the two lowest apples leaves 1, 0,
    // 1.
    player->StartRoutine(player->MoveItemToTruck(&truck));
    Seconds(0.3);
    EXPECT_EQ(Stack(), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(truck.count, 2);
    EXPECT_EQ(truck.appleDemand, 0);
    // CountOf is not the number of items held: one apple is still on the stack while it reads -2.
    EXPECT_EQ(player->CountOf(ProductType::Type01), -2);  // below 0: two more may be picked
    // This brings the time since the start to 2.1 s, and the next wait to 2.3 s, so the trip has
    // to end between the two.
    Seconds(1.8);
    EXPECT_EQ(truck.count, 2) << "not ended yet";
    Seconds(0.2);
    EXPECT_EQ(truck.count, 0) << "ended: paid and leaving";
    Seconds(1);  // the items have flown in and jumped onto their slots
    // The count is already back at 0 here, but the truck's Inventory still holds the delivered
    // items, so the second one can be compared with its slot.
    EXPECT_NEAR(truck.Inventory[1]->transform().Position().x, truck.allChildren[1]->Position().x,
                1e-4f);
}

TEST_F(Interaction, AnOrderNotYetCompleteDoesNotEndTheTrip) {
    TruckManager& truck = Truck();
    truck.milkDemand = 3;
    truck.totalCount = 3;
    player->Spawn(ProductType::Type02);
    player->StartRoutine(player->MoveItemToTruck(&truck));
    // One milk of the three wanted is handed over. The six seconds waited in all are well past the
    // point where a complete order ends, so the unchanged total shows that this one stays open.
    Seconds(3);
    EXPECT_EQ(truck.count, 1);
    Seconds(3);
    EXPECT_EQ(truck.totalCount, 3) << "not ended";
}

TEST_F(Interaction, TheMoneyHooksOfferStepThreeAtFiftyAndStepFourOnceAtTwoHundredWithOneShelf) {
    Step(3);
    // The arguments are amounts added to the wallet: 49 stays below the first threshold, 1 more
    // reaches 50, and the later 150 reaches 200.
    CashManager::instance->UpdateMoney(49);
    EXPECT_TRUE(Played().empty());
    CashManager::instance->UpdateMoney(1);
    EXPECT_EQ(Played(), (std::vector<int>{3}));
    EXPECT_FALSE(controller->canMove);
    // The offered step has stopped the player and nobody dismisses it here, so movement is given
    // back by hand. Step 3 therefore still counts as played in the last check.
    controller->canMove = true;
    Step(4);
    Data().shelfUnlockNumber = 1;
    CashManager::instance->UpdateMoney(150);
    EXPECT_EQ(Played(), (std::vector<int>{3, 4}));
}

TEST_F(Interaction, TheHiringStepIsOfferedToAPlayerWhoBoughtTheSecondShelfFirst) {
    Step(3);
    CashManager::instance->UpdateMoney(50);  // the unlock step, as in play
    Step(4);
    Data().shelfUnlockNumber = 2;  // bought at $150, before the wallet ever held $200
    // 50 + 149 leaves the wallet at 199, one short, so the next single unit is what triggers the
    // step, even with two shelves owned.
    CashManager::instance->UpdateMoney(149);
    EXPECT_EQ(Played(), (std::vector<int>{3}));
    CashManager::instance->UpdateMoney(1);
    EXPECT_EQ(Played(), (std::vector<int>{3, 4}));
}

TEST_F(Interaction, ThePickUpHookPlaysStepOneAtTheFirstItemOnce) {
    Step(1);
    Place(Data().appleInv->transform.Position() + Vector3(0, 0, -1.2f));
    Seconds(1);
    EXPECT_EQ(Played(), (std::vector<int>{1}));
    EXPECT_FALSE(controller->canMove);
}

TEST_F(Interaction, WalkingIntoTheAppleShelfAtStepTwoPlaysIt) {
    Step(2);
    // Place also runs one frame, which is enough for the shelf's trigger to reach the tutorial.
    Place(Data().AppleList->transform().Position() + Vector3(0, 0, -1.5f));
    EXPECT_EQ(Played(), (std::vector<int>{2}));
}

TEST_F(Interaction, OutsideTheFirstShopNoHookPlays) {
    Data().areaNumber = 2;
    Step(3);
    // This is far above both money thresholds, so only the area number can be holding the hook
    // back.
    CashManager::instance->UpdateMoney(500);
    EXPECT_TRUE(Played().empty());
}

}  // namespace
}  // namespace sf
