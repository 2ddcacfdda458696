/*
 * Checks how the player's stack grows at a product pile and shrinks at a shelf. Tests either stand
 * the player in a pile and let the pick-up timer run, or spawn items straight onto the stack when
 * only its layout or unloading matters. Shelf room, truck demand and the player's capacity limit
 * what is taken, so tests set these before the player reaches the pile or shelf. Time advances in
 * steps of 0.02 s, and placing the player uses up one of them.
 */
#include "orders/TruckManager.h"
#include "platform/Collider.h"
#include "progression/GeneralNotificationControl.h"
#include "store/InventoryManager.h"
#include "store/ItemPoolControl.h"
#include "store/ShelfProductCanvasControl.h"
#include "tests/player/PlayerFixture.h"

namespace sf {
namespace {

class Stack : public PlayerFixture {
protected:
    GameObject* Pile(ProductType t) { return Data().InventoryObject(t); }
    // Stands the player in the middle of a pile's volume.
    void StandIn(ProductType t) { Place(Pile(t)->transform.Position() + Vector3(0, 0, -1.2f)); }
    // A spot away from the piles and shelves, used to end a visit to a pile.
    void LeaveToTheMiddle() { Place({0, 0, -4}); }
    int Carried() const { return static_cast<int>(player->Inventory.size()); }
    // Spawns the items directly, first one lowest, without a pile or the pick-up timer.
    void Carry(std::initializer_list<ProductType> items) {
        for (ProductType t : items) player->Spawn(t);
    }
    ShelfManager& Shelf(ProductType t) { return *Data().ShelfList(t); }
    // Adds pooled items until at most freeSlots places are left. A shelf that already has less
    // room than that is not emptied.
    void FillShelf(ProductType t, int freeSlots) {
        ShelfManager& shelf = Shelf(t);
        while (shelf.Capacity() - shelf.count > freeSlots)
            shelf.PlaceItem(ItemPoolControl::Instance->PoolAItem(t));
    }
    // Each carried item must be marked in use, be active and hang from SpawnPos. Order and height
    // are not checked here.
    bool StackIsConsistent() const {
        for (const ItemPositionControl* item : player->Inventory)
            if (!item->inUse || !item->gameObject->ActiveSelf() ||
                item->transform().Parent() != player->SpawnPos)
                return false;
        return true;
    }
};

TEST_F(Stack, AnItemArrivesEachTimeTheTimerExceedsThePickUpTime) {
    player->pickUpTime = 0.65f;
    StandIn(ProductType::Type01);
    // This wait is 32 steps. With the one spent in Place that makes 33, or 0.66 s, the first step
    // past the limit.
    Seconds(0.66 - 0.02);  // 33 steps of 0.02 s exceed 0.65 s; one step went into Place
    EXPECT_EQ(Carried(), 1);
    Seconds(1.32);  // two more, at 66 and 99 steps
    EXPECT_EQ(Carried(), 3);
    EXPECT_TRUE(ShelfProductCanvasControl::Instance->DisplayCanvas->ActiveSelf());
    EXPECT_EQ(player->CountOf(ProductType::Type01), 3);
    EXPECT_EQ(Audio().PlayCount("PickItems"), 3);
    EXPECT_TRUE(StackIsConsistent());
}

TEST_F(Stack, ItemsStandOnEachOtherByTheirMarkers) {
    Carry({ProductType::Type01, ProductType::Type02, ProductType::Type01});
    // Gives the pop-in time to finish, so that positions and the full scale can be compared.
    Seconds(0.3);
    const auto& s = player->Inventory;
    EXPECT_NEAR(s[0]->transform().Position().y, player->SpawnPos->Position().y, 1e-4f);
    for (size_t i = 1; i < s.size(); ++i) {
        // An item's base has to meet the UpperPosition marker of the one below, so items of
        // different heights still stack without gaps.
        const float top = s[i - 1]->UpperPosition->Position().y;
        EXPECT_NEAR(s[i]->transform().Position().y, top, 1e-4f) << i;
        EXPECT_NEAR(s[i]->transform().Position().x, s[0]->transform().Position().x, 1e-4f);
    }
    EXPECT_EQ(s[2]->transform().LocalScale(), Vector3(1.0f));  // popped in
}

TEST_F(Stack, AFullShelfWithNoTruckOrderTakesNothingAndSaysShelfFull) {
    FillShelf(ProductType::Type01, 0);
    StandIn(ProductType::Type01);
    Seconds(1.0);
    EXPECT_EQ(Carried(), 0);
    EXPECT_TRUE(player->generalNotification->InUse());
    EXPECT_FALSE(ShelfProductCanvasControl::Instance->DisplayCanvas->ActiveSelf());
    LeaveToTheMiddle();
    EXPECT_FALSE(player->generalNotification->InUse());
}

TEST_F(Stack, AFullShelfStillLetsThePlayerCarryWhatTheTruckWants) {
    FillShelf(ProductType::Type01, 1);
    TruckManager::instance->appleDemand = 3;
    StandIn(ProductType::Type01);
    // At 0.65 s an item this is time for seven, so stopping at four comes from the limit and not
    // from the clock.
    Seconds(5.0);
    EXPECT_EQ(Carried(), 4) << "one for the shelf and three for the truck";
}

TEST_F(Stack, NeverMoreOfAProductThanItsShelfHasRoomFor) {
    FillShelf(ProductType::Type01, 2);
    StandIn(ProductType::Type01);
    // Long enough for a third item to arrive, so a count of two shows that the shelf's room is the
    // limit.
    Seconds(2.0);
    EXPECT_EQ(Carried(), 2);
}

TEST_F(Stack, AFullStackTakesNothingMoreAndSaysSo) {
    player->capacity = 3;
    StandIn(ProductType::Type01);
    Seconds(2.0);
    EXPECT_EQ(Carried(), 3);
    EXPECT_TRUE(player->generalNotification->InUse());
}

TEST_F(Stack, LeavingAPileLosesTheProgressTowardsTheNextItem) {
    player->pickUpTime = 0.65f;
    StandIn(ProductType::Type01);
    Seconds(0.4);
    LeaveToTheMiddle();
    StandIn(ProductType::Type01);
    // The two visits add up to 0.8 s, more than one pick-up time, yet neither is long enough
    // alone. The 0.3 s that follow take the second visit past 0.65 s, and the item arrives.
    Seconds(0.4);
    EXPECT_EQ(Carried(), 0);
    Seconds(0.3);
    EXPECT_EQ(Carried(), 1);
}

TEST_F(Stack, OfTwoOverlappingPilesTheOneWhoseChannelWasBusyFirstKeepsServing) {
    // The milk pile (the other channel) is moved onto the apple pile while the player takes apples.
    Data().milkInv->SetActive(true);
    Data().milkShelf->SetActive(true);
    StandIn(ProductType::Type01);
    // Leaves the apple timer part of the way through an item, so the apple channel is already busy
    // when the milk pile arrives.
    Seconds(0.5);
    Data().milkInv->transform.SetPosition(Pile(ProductType::Type01)->transform.Position());
    Seconds(1.5);
    int apples = 0, milk = 0;
    for (const ItemPositionControl* item : player->Inventory)
        (item->productType == ProductType::Type01 ? apples : milk) += 1;
    EXPECT_GE(apples, 3);  // one every 0.65 s over two seconds
    EXPECT_EQ(milk, 0);
}

TEST_F(Stack, WalkingIntoAShelfUnloadsOnlyItsProductBottomFirstAndTheRestClosesUp) {
    Carry({ProductType::Type01, ProductType::Type02, ProductType::Type01});
    // Remembered by pointer, so the later check proves that the same object moved down and was not
    // replaced.
    ItemPositionControl* milk = player->Inventory[1];
    ShelfManager& apples = Shelf(ProductType::Type01);
    const int before = apples.count;
    Place(apples.transform().Position() + Vector3(0, 0, -1.5f));
    // Place has run one frame, so unloading has begun and the shelf is closed to giving. It opens
    // again once the items are handed over.
    EXPECT_FALSE(apples.canGive);
    Seconds(0.5);
    EXPECT_EQ(apples.count, before + 2);
    EXPECT_TRUE(apples.canGive);
    ASSERT_EQ(Carried(), 1);
    EXPECT_EQ(player->Inventory[0], milk);
    EXPECT_NEAR(milk->transform().Position().y, player->SpawnPos->Position().y, 1e-4f);
    EXPECT_EQ(player->CountOf(ProductType::Type01), 0);
    EXPECT_EQ(Audio().PlayCount("DeliveryItems"), 2);
    Seconds(0.5);  // the apples have reached their slots
    // The last item placed belongs in slot count - 1, because slots are numbered from 0.
    EXPECT_NEAR(apples.Inventory.back()->transform().Position().x,
                apples.allChildren[static_cast<size_t>(apples.count - 1)]->Position().x, 1e-4f);
}

TEST_F(Stack, AShelfThatFillsUpHalfWayLeavesTheRestInTheStack) {
    Carry({ProductType::Type01, ProductType::Type01, ProductType::Type01});
    // One free slot for three apples: one is unloaded and two stay on the stack.
    FillShelf(ProductType::Type01, 1);
    ShelfManager& apples = Shelf(ProductType::Type01);
    Place(apples.transform().Position() + Vector3(0, 0, -1.5f));
    Seconds(0.5);
    EXPECT_EQ(apples.count, apples.Capacity());
    EXPECT_EQ(Carried(), 2);
    EXPECT_TRUE(StackIsConsistent());
}

TEST_F(Stack, ATallStackStaysConsistent) {
    player->capacity = 40;
    // The remainder alternates between 0 and 1, so the stack holds fifteen of each product, and
    // the raised capacity of 40 leaves room for all thirty.
    for (int i = 0; i < 30; ++i) player->Spawn(static_cast<ProductType>(i % 2));
    player->RearrangeList();
    EXPECT_EQ(Carried(), 30);
    EXPECT_TRUE(StackIsConsistent());
    Place(Shelf(ProductType::Type01).transform().Position() + Vector3(0, 0, -1.5f));
    Seconds(2);
    // Only six of the fifteen apples find a slot. The other nine and the fifteen milks make up the
    // 24 that remain.
    EXPECT_EQ(Carried(), 30 - 6);  // the apple shelf had six free slots
    EXPECT_TRUE(StackIsConsistent());
}

}  // namespace
}  // namespace sf
