#include "customers/CustomerSpawner.h"
#include "money/CashManager.h"
#include "orders/TruckManager.h"
#include "platform/Collider.h"
#include "platform/Tween.h"
#include "player/CameraFollower.h"
#include "progression/GeneralNotificationControl.h"
#include "store/ShelfUnlockManager.h"
#include "tests/player/PlayerFixture.h"

namespace sf {
namespace {

class Unlock : public PlayerFixture {
protected:
    ShelfUnlockManager& Spot(size_t i) { return *Data().unlockers[i]; }
    // On the spot, a little towards the door, as a player coming from the front stands.
    void StandOn(ShelfUnlockManager& spot) {
        Place(spot.transform().Position() + Vector3(0, 0, -0.3f));
    }
    void Afford(int money) {
        CashManager::instance->UpdateMoney(money - CashManager::instance->money);
    }
    // Buys the spot the way a player does: stand on it with enough money until it opens.
    void Buy(ShelfUnlockManager& spot) {
        Afford(CashManager::instance->money + spot.price);
        StandOn(spot);
        Seconds(2.5);
        Place({0, 0, -4});
    }
};

TEST_F(Unlock, SpotsPulseWhileTheWalletCoversThePriceAndAllStopTogether) {
    Afford(Spot(0).price);
    EXPECT_TRUE(world.Tweens().IsTweening("flick"));
    Afford(Spot(0).price - 1);
    EXPECT_FALSE(world.Tweens().IsTweening("flick"));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Spot(i).transform().LocalScale(), Vector3(1.0f));
}

TEST_F(Unlock, TooLittleMoneySaysSoEveryThreeQuartersOfASecond) {
    GeneralNotificationControl& note = *player->generalNotification;
    Afford(10);
    StandOn(Spot(0));
    // The frame of each message; freeing it at once lets the next one show when it comes.
    std::vector<int> shownAt;
    for (int frame = 1; frame <= 150 && shownAt.size() < 3; ++frame) {
        Frames(1);
        if (!note.InUse()) continue;
        shownAt.push_back(frame);
        note.DisableNotification();
    }
    ASSERT_EQ(shownAt.size(), 3u);
    // 0.75 s falls between steps of 0.02 s: each message comes on the 38th step after the
    // last, the first on about the 38th after stepping on (the step of Place included).
    EXPECT_NEAR(shownAt[0] + 1, 38, 1);
    EXPECT_EQ(shownAt[1] - shownAt[0], 38);
    EXPECT_EQ(shownAt[2] - shownAt[1], 38);
    EXPECT_FALSE(player->UnlockingShelf);
    Seconds(0.8);
    ASSERT_TRUE(note.InUse());
    Place({0, 0, -4});
    EXPECT_FALSE(note.InUse());
}

TEST_F(Unlock, ThePriceCountsDownInTenthsAndTheWalletPaysTheLadderEntry) {
    struct Case {
        size_t spot;
        int shown;
        std::vector<int> countdown;  // every price shown after the first, to the end
    };
    const Case cases[] = {{0, 100, {90, 80, 70, 60, 50, 40, 30, 20, 10, 0}},
                          {1, 15, {14, 13, 12, 11, 10, 9}}};
    for (const Case& c : cases) {
        ShelfUnlockManager& spot = Spot(c.spot);
        const int cost = Data().unlockPrice[static_cast<size_t>(Data().shelfUnlockNumber)];
        Afford(cost + 1000);
        spot.SetPrice(c.shown);
        StandOn(spot);
        std::vector<int> seen;
        // Sampled once a frame until the shelf opens (then the spot is priced again).
        for (int frame = 0; frame < 100; ++frame) {
            Frames(1);
            if (Data().ShelfObject(ProductTypeOf(spot.shelfType))->ActiveSelf()) break;
            if (spot.price != (seen.empty() ? c.shown : seen.back())) seen.push_back(spot.price);
        }
        Seconds(1);
        EXPECT_EQ(seen, c.countdown) << c.shown;
        EXPECT_EQ(CashManager::instance->money, 1000) << "charged the ladder, not the display";
        Place({0, 0, -4});
    }
}

TEST_F(Unlock, BuyingBringsInTheShelfAndPileSavesAndMovesThePlayerOffIt) {
    ShelfUnlockManager& milk = Spot(0);
    const float before = Data().c1->spawnTime;
    Afford(milk.price);
    StandOn(milk);
    Seconds(0.8);
    EXPECT_TRUE(player->UnlockingShelf);
    EXPECT_FALSE(controller->canMove);
    Seconds(1.5);
    EXPECT_FALSE(player->UnlockingShelf);
    EXPECT_TRUE(controller->canMove);
    EXPECT_TRUE(Data().milkShelf->ActiveSelf());
    EXPECT_TRUE(Data().milkInv->ActiveSelf());
    EXPECT_FALSE(milk.GetComponent<BoxCollider>()->enabled());
    EXPECT_EQ(Data().shelfUnlockNumber, 1);
    EXPECT_FLOAT_EQ(Data().c1->spawnTime, before - 0.8f);
    EXPECT_EQ(world.GetServices().Saves().GetInt("unlockNum1", 0), 1);
    EXPECT_TRUE(world.GetServices().Saves().GetBool("milk1", false));
    EXPECT_EQ(Spot(1).price, Data().unlockPrice[1]);
    EXPECT_EQ(Data().MilkList->count, 6);
    // The player stood in front of the new shelf and ends 3.25 before its centre.
    EXPECT_NEAR(player->transform().Position().z, milk.transform().Position().z - 3.25f, 1e-3f);
    EXPECT_FALSE(player->GetComponent<SphereCollider>()->isTrigger);
    EXPECT_EQ(Audio().PlayCount("ShelfUnlock"), 1);
}

// The wallet is gone before the player steps on, or during the countdown.
class UnlockWithoutWallet : public Unlock, public ::testing::WithParamInterface<double> {};

TEST_P(UnlockWithoutWallet, NothingIsBoughtAndTheSpotKeepsItsPrice) {
    const double goneAfter = GetParam();
    const int price = Spot(0).price;
    Afford(price + 50);
    if (goneAfter == 0) {
        world.Destroy(CashManager::instance);
        Frames(1);
    }
    Audio().ClearPlays();
    StandOn(Spot(0));
    if (goneAfter > 0) {
        Seconds(goneAfter);
        ASSERT_TRUE(player->UnlockingShelf) << "the countdown is under way";
        world.Destroy(CashManager::instance);
    }
    Seconds(3);
    ASSERT_EQ(CashManager::instance, nullptr);
    EXPECT_FALSE(player->UnlockingShelf);
    EXPECT_TRUE(controller->canMove);
    EXPECT_EQ(Spot(0).price, price);
    EXPECT_FALSE(Data().milkShelf->ActiveSelf());
    EXPECT_EQ(Data().shelfUnlockNumber, 0);
    EXPECT_FALSE(world.GetServices().Saves().GetBool("milk1", false));
    EXPECT_EQ(Audio().PlayCount("ShelfUnlock"), 0);
    if (goneAfter == 0) {
        EXPECT_EQ(Audio().PlayCount("MoneyExpense"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Unlock, UnlockWithoutWallet, ::testing::Values(0.0, 0.9));

TEST_F(Unlock, TheThirdPurchaseOpensFourSpotsAndCallsTheFirstTruck) {
    for (size_t i = 0; i < 3; ++i) Buy(Spot(i));
    EXPECT_EQ(Data().shelfUnlockNumber, 3);
    for (size_t i = 3; i <= 6; ++i) EXPECT_TRUE(Spot(i).gameObject->ActiveSelf()) << i;
    EXPECT_EQ(world.GetServices().Prefs().GetInt("DeliveryTruckPresent1"), 1);
    EXPECT_TRUE(TruckManager::instance->UpperInventory);
    EXPECT_GE(TruckManager::instance->totalCount, 8) << "an order of at least two products";
}

TEST_F(Unlock, NoFirstTruckComesWhenTheNextAreaIsAlreadyStarted) {
    world.GetServices().Saves().SetInt("unlockNum2", 1);
    for (size_t i = 0; i < 3; ++i) Buy(Spot(i));
    EXPECT_EQ(Data().shelfUnlockNumber, 3);
    EXPECT_EQ(world.GetServices().Prefs().GetInt("DeliveryTruckPresent1"), 0);
    EXPECT_EQ(TruckManager::instance->totalCount, 0);
}

TEST_F(Unlock, AShelfBoughtIsSavedAtOnceSoAKilledGameKeepsIt) {
    Buy(Spot(0));
    const SaveStore& saves = world.GetServices().Saves();
    EXPECT_TRUE(saves.GetBool("milk1", false));
    EXPECT_EQ(saves.GetInt("unlockNum1", 0), 1);
    EXPECT_EQ(saves.GetInt("money", -1), CashManager::instance->money);
}

TEST_F(Unlock, TheFourthPurchaseShowsTheNewPileThenTheCameraComesBack) {
    for (size_t i = 0; i < 3; ++i) Buy(Spot(i));
    CameraFollower* cam = Spot(3).cam;
    Afford(CashManager::instance->money + Spot(3).price);
    StandOn(Spot(3));
    // Bought at about 0.76 s + 0.7 s of countdown; the camera turns 0.75 s after, for 2 s.
    Seconds(0.76 + 0.7 + 0.8);
    EXPECT_EQ(cam->target, &Spot(3).inventory->transform);
    EXPECT_FLOAT_EQ(cam->smoothSpeed, 0.75f);
    Seconds(2.1);
    EXPECT_EQ(cam->target, &player->transform());
    EXPECT_FLOAT_EQ(cam->smoothSpeed, 0.2f);
}

}  // namespace
}  // namespace sf
