// The delivery truck in shop area 1 on the real level data: its orders, its trip, its
// payment and its appear timer, as the player meets them.
#include <set>

#include "core/Constants.h"
#include "core/SaveManager.h"
#include "money/CashManager.h"
#include "orders/TruckItemDisplayControl.h"
#include "orders/TruckManager.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/ui/Text.h"
#include "store/ItemPositionControl.h"
#include "store/ShelfUnlockManager.h"
#include "tests/player/PlayerFixture.h"

namespace sf {
namespace {

using P = ProductType;

// Most tests set up shelves and an order, step the world and read the manager's public state. The
// order lives in several fields that must agree: ar and shelfs run in parallel, Demand holds the
// amount by product number, and totalCount is the sum.
class Truck : public PlayerFixture {
protected:
    // Reads the instance at each call, so it also gives the right manager after a scene has been
    // loaded again.
    TruckManager& T() { return *TruckManager::instance; }
    PrefStore& Prefs() { return world.GetServices().Prefs(); }
    // Reads the flag of area 1, so it says nothing about a truck in another shop.
    int Present() { return Prefs().GetInt("DeliveryTruckPresent1"); }
    // Marks these shelves open, with `bought` shelves bought in all.
    void Open(const std::vector<P>& open, int bought) {
        // Starts at 1 and so leaves product 0, Type01, as it is. That is why Type01 may turn up in
        // orders although the tests do not list it as open.
        for (int i = 1; i < kProductCount; ++i) Data().ShelfUnlocked(static_cast<P>(i)) = false;
        for (P t : open) Data().ShelfUnlocked(t) = true;
        Data().shelfUnlockNumber = bought;
    }
    std::vector<P> Ordered() {
        std::vector<P> out;
        // The index runs over ar and is used on shelfs, which works because both get one entry for
        // each ordered product.
        for (size_t i = 0; i < T().ar.size(); ++i) out.push_back(T().shelfs[i]->productType);
        return out;
    }
    // Saves the area and loads it again, as leaving and coming back does.
    void Reload() {
        SaveManager::Instance->SaveData();
        world.LoadSceneNow(1);
        Frames(2);
        // The old player went with the old scene, so the pointer has to be fetched again before a
        // test uses it.
        player = world.FindObjectOfType<PlayerManager>();
    }
    // Calls a truck with an order of these amounts of these products, and lets it arrive.
    void Order(std::vector<std::pair<P, int>> order) {
        // CallDeliveryTruck picks an order of its own, so that one is wiped and the wanted one put
        // in its place. No frame runs in between, so the truck has not yet moved and the change is
        // complete before anything can act on it.
        Open({P::Type01, P::Type02, P::Type03, P::Type04}, 3);
        T().UpperInventory = true;
        T().CallDeliveryTruck();
        for (int i = 0; i < kProductCount; ++i) T().Demand(i) = 0;
        T().ar.clear();
        T().shelfs.clear();
        T().totalCount = 0;
        // Slots left from the picked order are switched off first, as the new order may need fewer
        // of them.
        for (TruckItemDisplayControl* slot : T().truckItemDisplayControls)
            slot->DisableItemDisplay();
        // Fills all the records of the order together. For 4 of Type01 and 5 of Type02, ar becomes
        // {4, 5}, Demand holds 4 and 5 at those products, and totalCount ends at 9.
        for (auto [t, n] : order) {
            T().shelfs.push_back(Data().ShelfList(t));
            T().ar.push_back(n);
            T().Demand(static_cast<int>(t)) = n;
            T().totalCount += n;
        }
        T().UIUpdate();
        Seconds(8.5);
    }
    // Walks into the truck carrying these, as one hand-over.
    void Load(std::vector<std::pair<P, int>> carried) {
        // The pieces are put in the player's hands at once, while the hand-over runs as a routine,
        // so the caller has to step the world before the truck's count changes.
        for (auto [t, n] : carried)
            for (int i = 0; i < n; ++i) player->Spawn(t);
        player->StartRoutine(player->MoveItemToTruck(&T()));
    }
    void Load(P t, int n) { Load({{t, n}}); }
};

TEST_F(Truck, TheFirstTruckIsCalledHalfASecondAfterTheThirdPurchaseWithAnUpperOrder) {
    Open({P::Type02, P::Type03}, 2);
    ShelfUnlockManager& spot = *Data().unlockers[2];  // water
    // Two shelves are already bought, so this purchase is the third, which sets off the first
    // call.
    spot.SpawnShelf();
    Seconds(0.4);
    EXPECT_EQ(Present(), 0);
    Seconds(0.2);
    EXPECT_EQ(Present(), 1);
    for (P t : Ordered()) EXPECT_LT(static_cast<int>(t), 4) << "the upper half";
}

TEST_F(Truck, AnOrderNamesOpenShelvesOfItsHalfEachOnceWithFourToSevenPieces) {
    struct Case {
        const char* name;
        std::vector<P> open;
        bool upper;
        size_t fewest, most;
        std::set<P> allowed;
    };
    // With three or more shelves open in the half, an order names all of them or one fewer; with
    // one or two it names them all. Type01 stays open in each case, so "three upper open" lists
    // just two others.
    const Case cases[] = {
        {"three upper open", {P::Type02, P::Type03}, true, 2, 3, {P::Type01, P::Type02, P::Type03}},
        {"four upper open",
         {P::Type02, P::Type03, P::Type04},
         true,
         3,
         4,
         {P::Type01, P::Type02, P::Type03, P::Type04}},
        {"one lower open: that product alone", {P::Type06}, false, 1, 1, {P::Type06}},
        {"two lower open", {P::Type05, P::Type08}, false, 2, 2, {P::Type05, P::Type08}},
        {"no lower open: the upper half instead", {P::Type02}, false, 2, 2, {P::Type01, P::Type02}},
    };
    // The order is picked by chance, so each case is tried 25 times.
    for (const Case& c : cases)
        for (int round = 0; round < 25; ++round) {
            Open(c.open, 6);
            T().UpperInventory = c.upper;
            T().LowerInventory = !c.upper;
            // Called again without finishing the last order, so the total checked below also shows
            // that a new order replaces the old one and does not add to it.
            T().CallDeliveryTruck();
            const std::vector<P> ordered = Ordered();
            EXPECT_GE(ordered.size(), c.fewest) << c.name;
            EXPECT_LE(ordered.size(), c.most) << c.name;
            EXPECT_EQ(std::set<P>(ordered.begin(), ordered.end()).size(), ordered.size())
                << c.name << ": a product twice";
            int total = 0;
            for (size_t i = 0; i < ordered.size(); ++i) {
                EXPECT_TRUE(c.allowed.count(ordered[i])) << c.name;
                EXPECT_GE(T().ar[i], 4);
                EXPECT_LE(T().ar[i], 7);
                EXPECT_EQ(T().DemandOf(static_cast<int>(ordered[i])), T().ar[i]);
                total += T().ar[i];
            }
            EXPECT_EQ(T().totalCount, total) << c.name;
        }
}

TEST_F(Truck, HalvesAlternateFromFiveShelvesUpToSevenAndStayAbove) {
    struct Case {
        int bought;
        bool upperBefore;
        bool upperAfter;
    };
    // With 4 bought the next order is from the upper half whatever came before. With 6 or 7 the
    // halves swap, and with 8 the half stays as it was.
    const Case cases[] = {{4, true, true},  {4, false, true}, {6, true, false}, {6, false, true},
                          {7, true, false}, {8, true, true},  {8, false, false}};
    for (const Case& c : cases) {
        Open({P::Type02, P::Type03, P::Type04, P::Type05, P::Type06}, c.bought);
        T().UpperInventory = c.upperBefore;
        T().LowerInventory = !c.upperBefore;
        T().CallDeliveryTruck();
        // End is called with the count set by hand, which skips the trip and the loading; the
        // choice of the next half is all this test looks at.
        T().count = T().totalCount;  // filled
        T().End();
        EXPECT_EQ(T().UpperInventory, c.upperAfter) << c.bought << " bought";
        EXPECT_NE(T().UpperInventory, T().LowerInventory);
    }
}

TEST_F(Truck, ATruckDrivesToItsHoldShowsThePointerAndHonksOnArrivalAndEvery45Seconds) {
    Order({{P::Type01, 4}});
    // Order() waited 8.5 s: 2 s before setting off, 5 s driving, 1 s of the belt's turn.
    EXPECT_NEAR(glm::distance(T().transform().Position(), T().hold1->Position()), 0, 1e-3f);
    EXPECT_TRUE(T().indicator->ActiveSelf());
    EXPECT_TRUE(T().TruckPresent());
    EXPECT_EQ(Audio().PlayCount("TruckEngine"), 1);
    EXPECT_EQ(Audio().PlayCount("TruckHorn"), 1);
    // By the timing above, the first horn sounds about 8 s after the call, so the second is due at
    // about 53 s. This wait reaches 52.5 s and the next one 54 s.
    Seconds(44);
    EXPECT_EQ(Audio().PlayCount("TruckHorn"), 1);
    Seconds(1.5);
    EXPECT_EQ(Audio().PlayCount("TruckHorn"), 2);
}

TEST_F(Truck, TheWheelsTurnWhileItDrivesAndStandStillAtTheHold) {
    Open({P::Type02, P::Type03}, 3);
    T().UpperInventory = true;
    T().CallDeliveryTruck();
    // The truck sets off 2 s after the call and drives for 5 s, so the readings at 2.5 s and 3.5 s
    // both fall within the drive.
    Seconds(2.5);
    const Quaternion early = T().wheels[0]->transform.LocalRotation();
    Seconds(1);
    const Quaternion later = T().wheels[0]->transform.LocalRotation();
    // For unit quaternions an absolute dot product of 1 means the same rotation; the sign is
    // dropped because q and -q turn an object alike.
    EXPECT_LT(std::abs(glm::dot(early, later)), 0.9999f) << "turned while driving";
    // This reaches 9.5 s after the call, well past the arrival at about 7 s.
    Seconds(6);
    const Quaternion stopped = T().wheels[0]->transform.LocalRotation();
    Seconds(1);
    EXPECT_GT(std::abs(glm::dot(stopped, T().wheels[0]->transform.LocalRotation())), 0.99999f);
}

TEST_F(Truck, TheDisplayCountsDownPerLoadedPieceAndTicksWhenAProductIsDone) {
    Order({{P::Type01, 4}, {P::Type02, 5}});
    TruckItemDisplayControl& apples = *T().truckItemDisplayControls[0];
    EXPECT_TRUE(apples.gameObject->ActiveSelf());
    EXPECT_EQ(apples.itemCounttext->text, "4");
    // The order has two products, so the third slot has nothing to show and stays hidden.
    EXPECT_FALSE(T().truckItemDisplayControls[2]->gameObject->ActiveSelf());
    Load(P::Type01, 1);
    Seconds(0.3);
    EXPECT_EQ(apples.itemCounttext->text, "3");
    // One piece was loaded before, so these three complete the 4 ordered. The tick then takes the
    // place of the number, while the other product's slot is untouched.
    Load(P::Type01, 3);
    Seconds(1);
    EXPECT_FALSE(apples.itemCounttext->gameObject->ActiveSelf());
    EXPECT_TRUE(apples.CompleteTick->ActiveSelf());
    EXPECT_EQ(T().truckItemDisplayControls[1]->itemCounttext->text, "5");
    EXPECT_FALSE(T().truckItemDisplayControls[1]->CompleteTick->ActiveSelf());
}

TEST_F(Truck, ACompleteOrderPaysItsBillsAndTheNextTruckComes101SecondsLater) {
    struct Case {
        std::vector<std::pair<P, int>> order;
        int bills;
    };
    // The figures fit three bills for each full pair of pieces plus one: 18 pieces are 9 pairs, so
    // 27 + 1 = 28, and 8 pieces are 4 pairs, so 12 + 1 = 13.
    const Case cases[] = {{{{P::Type01, 5}, {P::Type02, 6}, {P::Type03, 7}}, 28},
                          {{{P::Type01, 4}, {P::Type02, 4}}, 13}};
    for (const Case& c : cases) {
        Order(c.order);
        const int before = CashManager::instance->money;
        Load(c.order);
        while (T().count < T().totalCount) Frames(1);
        // End is due 2.1 s after the last piece, so the flag is still set at 2.0 s and cleared at
        // 2.2 s.
        Seconds(2.0);
        EXPECT_EQ(Present(), 1);
        Seconds(0.2);  // End, 0.1 s after the last piece and 2 s more
        EXPECT_EQ(Present(), 0);
        EXPECT_FALSE(T().indicator->ActiveSelf());
        Seconds(3);
        EXPECT_EQ(CashManager::instance->money - before,
                  c.bills * CashManager::instance->increaseAmount);
        EXPECT_TRUE(T().Inventory.size() > 0) << "still driving away with the load";
        Seconds(5);
        EXPECT_TRUE(T().Inventory.empty()) << "back to the pool at the end of the road";
        // Together with the 8 s already waited this makes 100.7 s, plus up to 0.2 s since End, so
        // the call at 101 s is still to come. The next half second passes it.
        Seconds(100 - 8 + 0.7);  // End came within the last 0.2 s
        EXPECT_EQ(Present(), 0);
        Seconds(0.5);
        EXPECT_EQ(Present(), 1) << "called 101 s after End";
        // Finishes the truck that has just been called and lets it drive away, so the next case
        // starts with none on the road.
        T().count = T().totalCount;
        T().End();
        Seconds(10);
    }
}

TEST_F(Truck, NineteenPiecesPayAsManyBillsAsEighteen) {
    // 19 pieces hold 9 full pairs, as 18 do, and the odd piece adds no bill.
    Order({{P::Type01, 7}, {P::Type02, 6}, {P::Type03, 6}});
    const int before = CashManager::instance->money;
    T().count = T().totalCount;  // filled
    T().End();
    Seconds(3);
    EXPECT_EQ(CashManager::instance->money - before, 28 * CashManager::instance->increaseAmount);
}

TEST_F(Truck, WalkingIntoTheTruckAsItLeavesBringsNoSecondPayment) {
    Order({{P::Type01, 4}});
    Load(P::Type01, 4);
    Seconds(4);
    const int paid = CashManager::instance->money;
    // The order is already filled when this routine starts, so it could find the count complete
    // and end the trip a second time. The wallet and the timer below show that it does not.
    player->StartRoutine(player->MoveItemToTruck(&T()));  // empty-handed, the order done
    Seconds(3);
    EXPECT_EQ(CashManager::instance->money, paid);
    EXPECT_EQ(T().TruckAppearTimer, 100 - 4) << "one appear timer, not two: 4.5 s after End";
}

TEST_F(Truck, ACallWhileTheTruckDrivesAwayStartsTheNewTripAtOnceAndFreesTheOldLoad) {
    Order({{P::Type01, 4}});
    Load(P::Type01, 4);
    Seconds(5.5);  // paid at about 2.5 s, driving away since about 3.5 s
    ASSERT_FALSE(T().Inventory.empty());
    // Kept before the call, which empties the list. The piece goes back to a pool and is not
    // destroyed, so its inUse can still be read afterwards.
    ItemPositionControl* old = T().Inventory[0];
    T().CallDeliveryTruck();
    // Checked with no frame in between, so the move to the start is made by the call itself.
    EXPECT_NEAR(glm::distance(T().transform().Position(), T().start1->Position()), 0, 1e-3f);
    EXPECT_TRUE(T().Inventory.empty());
    EXPECT_FALSE(old->inUse) << "the old load went back to its pool";
    Seconds(8);
    EXPECT_NEAR(glm::distance(T().transform().Position(), T().hold->Position()), 0, 1e-3f);
}

TEST_F(Truck, ATruckLeftWaitingComesBackOneSecondAfterTheNextStartWithANewOrder) {
    Order({{P::Type01, 4}, {P::Type02, 4}});
    Load(P::Type01, 2);
    Seconds(1);
    ASSERT_EQ(Present(), 1);
    Reload();
    // The order is not carried over by the save; just the flag that a truck was waiting is.
    EXPECT_EQ(T().totalCount, 0);
    Seconds(1.1);
    EXPECT_GE(T().totalCount, 8) << "a new order of two products or more";
    // The two pieces loaded before the reload do not count towards the new order.
    EXPECT_EQ(T().count, 0);
    EXPECT_EQ(Present(), 1);
}

TEST_F(Truck, NoTruckComesToAreaOneOnceAreaTwoHasAShelf) {
    Order({{P::Type01, 4}});
    // Set before the reload, so the manager finds a shelf in area 2 when it starts.
    world.GetServices().Saves().SetInt("unlockNum2", 1);
    Reload();
    // Long enough to cover both ways a truck could come: 1 s for one left waiting and 31 s for the
    // normal timer.
    Seconds(40);
    EXPECT_EQ(T().totalCount, 0) << "the waiting truck does not come back";
    EXPECT_EQ(T().TruckAppearTimer, 30) << "and the appear timer does not run";
}

TEST_F(Truck, TheSavedTimerBringsTheTruckItsValuePlusOneSecondAfterTheStart) {
    Open({P::Type02, P::Type03}, 3);
    SaveManager::Instance->SaveData();
    // Written after the save and before the load, so the scene starts with 12 in place. The truck
    // is then due at 13 s, and the checks fall at about 12.8 s and 13.2 s.
    Prefs().SetInt("DeliveryTruckAppearTime1", 12);
    world.LoadSceneNow(1);
    Frames(2);
    Seconds(12.8);
    EXPECT_EQ(Present(), 0);
    Seconds(0.4);
    EXPECT_EQ(Present(), 1);
}

TEST_F(Truck, ABadSavedTimerStartsTheNormalOneWithOneLine) {
    struct Case {
        const char* name;
        void (*write)(PrefStore&);
    };
    // Two numbers out of range and two entries of the wrong type. Each should be turned down with
    // a log line that names the key, and replaced by 30.
    const Case cases[] = {
        {"negative", [](PrefStore& p) { p.SetInt("DeliveryTruckAppearTime1", -40); }},
        {"huge", [](PrefStore& p) { p.SetInt("DeliveryTruckAppearTime1", 2000000000); }},
        {"a float", [](PrefStore& p) { p.SetFloat("DeliveryTruckAppearTime1", 12.5f); }},
        {"a text", [](PrefStore& p) { p.SetString("DeliveryTruckAppearTime1", "soon"); }},
    };
    for (const Case& c : cases) {
        Open({P::Type02, P::Type03}, 3);
        SaveManager::Instance->SaveData();
        c.write(Prefs());
        {
            // The capture lasts for this block, so the one expected line must come from loading
            // the scene and not from the long wait after it.
            ScopedLogCapture log;
            world.LoadSceneNow(1);
            Frames(2);
            EXPECT_EQ(log.lines.size(), 1u) << c.name;
            EXPECT_TRUE(log.Contains("DeliveryTruckAppearTime1")) << c.name;
        }
        EXPECT_EQ(T().TruckAppearTimer, 30) << c.name;
        // The normal timer of 30 brings the truck at 31 s, so it is absent after 30.5 s and there
        // after 31.5 s.
        Seconds(30.5);
        EXPECT_EQ(Present(), 0) << c.name;
        Seconds(1);
        EXPECT_EQ(Present(), 1) << c.name;
        // Ends this truck, which clears the saved flag. Otherwise the next case would load with a
        // truck marked as waiting and get one after a second, whatever its timer said.
        T().count = T().totalCount;
        T().End();
        Frames(1);
    }
}

}  // namespace
}  // namespace sf

namespace sf {
namespace {

TEST_F(Truck, ASavedPresentFlagWithNoOrderBehindItBringsATruckWithANewOrder) {
    Open({P::Type02, P::Type03}, 3);
    SaveManager::Instance->SaveData();
    // Set after the save, so the scene loads with the flag up while the order behind it was never
    // made.
    Prefs().SetInt("DeliveryTruckPresent1", 1);  // as a game killed while a truck waited
    world.LoadSceneNow(1);
    Frames(2);
    Seconds(1.1);
    // At least two products with at least 4 pieces each make 8.
    EXPECT_GE(T().totalCount, 8);
    EXPECT_EQ(T().TruckAppearTimer, 30) << "no appear timer: the truck is on its way";
    Seconds(8);
    EXPECT_TRUE(T().TruckPresent());
}

TEST_F(Truck, InTheSecondShopTheTruckAndItsDisplayAreTurnedRound) {
    // Loads the scene without fetching the player again, so this test must not use that pointer.
    world.LoadSceneNow(2);
    Frames(3);
    ASSERT_EQ(Data().areaNumber, 2);
    // Leaves Type01 as the one open product, which is enough for an order from the upper half.
    Open({}, 1);
    T().UpperInventory = true;
    T().CallDeliveryTruck();
    // Turns the truck's own x axis into world space; a half turn about the vertical makes it point
    // to -x.
    const Vector3 forward = T().transform().Rotation() * Vector3(1, 0, 0);
    EXPECT_NEAR(forward.x, -1, 1e-4f) << "the truck faces the other way";
    // Worked out for the failure message alone. The check compares quaternions, since one rotation
    // can be written as different sets of Euler angles.
    const Vector3 euler = glm::degrees(glm::eulerAngles(T().canvas->transform.Rotation()));
    const Quaternion expected = EulerDegrees(0, 337.3f, 0);
    EXPECT_GT(std::abs(glm::dot(T().canvas->transform.Rotation(), expected)), 0.99999f) << euler.y;
    Seconds(8);
    EXPECT_NEAR(glm::distance(T().transform().Position(), T().hold1->Position()), 0, 1e-3f)
        << "it comes from the other side to the same hold";
}

}  // namespace
}  // namespace sf
