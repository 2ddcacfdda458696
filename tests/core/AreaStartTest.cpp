// A shop area starting from its saved progress, on the real level data.
#include <gtest/gtest.h>

#include "core/AreaLoader.h"
#include "core/Constants.h"
#include "core/DataManager.h"
#include "core/SaveManager.h"
#include "customers/CashCounterManager.h"
#include "customers/CustomerController.h"
#include "customers/CustomerSpawner.h"
#include "customers/InitialCustomerManager.h"
#include "money/CashManager.h"
#include "orders/TruckManager.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "player/PlayerManager.h"
#include "progression/TutorialManager.h"
#include "scenes/Scenes.h"
#include "staff/AssistantPanelControl.h"
#include "staff/AssistantUnlockPanelControl.h"
#include "staff/AssistantUpdateManager.h"
#include "staff/DeliveryBoyManager.h"
#include "staff/HireManager.h"
#include "store/ObjectPoolerControl.h"
#include "store/ShelfManager.h"
#include "store/ShelfUnlockManager.h"
#include "upgrades/UpdateButtonControl.h"

namespace sf {
namespace {

constexpr int64_t kFrame = kTicksPerSecond / 60;

// Runs whole areas of the game in one World. Saves and prefs outlive a scene load, so a test
// enters an area, edits the stored keys and enters again to see what the start makes of them. Each
// test gets a new World and begins as a fresh install.
class AreaStart : public ::testing::Test {
protected:
    AreaStart() { RegisterGameScenes(world); }
    SaveStore& Saves() { return world.GetServices().Saves(); }
    PrefStore& Prefs() { return world.GetServices().Prefs(); }
    // Looks Instance up on each call, so it follows the scene loaded last. An area must have been
    // loaded before the first use, and a reference kept across Enter would point into the old
    // scene.
    DataManager& Data() { return *DataManager::Instance; }

    // Loads an area the way the game does and runs until its first pass (if any) reloaded.
    void Enter(int area, int frames = 3) {
        // Three frames cover a first entry: the reload happens at the end of the first, the
        // shelves fill by the second.
        world.LoadSceneNow(area);
        for (int i = 0; i < frames; ++i) world.Tick(kFrame);
    }
    // Writes a finished first-run state for area 1 as a previous session would have left it.
    void SaveArea1(int bought) {
        // The area has to be running before its data can be changed. On a first entry this also
        // gets the reset over with, which would otherwise wipe the state written below.
        Enter(1);
        Data().shelfUnlockNumber = bought;
        // Sets every product's flag, also to false, so that a case in a loop does not inherit
        // shelves from the one before. Index 0 is the apple shelf and stays open: bought = 2 opens
        // indices 0, 1 and 2.
        for (int i = 0; i < kProductCount; ++i)
            Data().ShelfUnlocked(static_cast<ProductType>(i)) = i <= bought;
        SaveManager::Instance->SaveData();
    }

    // The products of the customers the area placed at its shelves, in the order placed.
    std::vector<ProductType> PlacedCustomers() const {
        std::vector<ProductType> out;
        const Transform& placer = DataManager::Instance->initialCustomerManager->transform();
        // The pool holds idle customers and those from the spawners too. Only customers in use and
        // parented to the initial customer manager were placed by the area itself.
        for (CustomerController* c : ObjectPoolerControl::Instance->customerPooler->SpawnedItems)
            if (c->inUse && c->transform().Parent() == &placer)
                out.push_back(c->shelf->productType);
        return out;
    }

    World world;
};

TEST_F(AreaStart, AFreshInstallResetsTheFirstAreaReloadsAndStartsWithOnlyTheAppleShelf) {
    world.LoadSceneNow(1);
    // The reset runs within the load itself, before any frame.
    ASSERT_TRUE(SaveManager::Instance->resetRan);
    world.Tick(kFrame);  // the reload happens at the end of this frame
    // Instance is read again here, so this asks the reloaded scene's manager and not the one that
    // did the reset.
    ASSERT_FALSE(SaveManager::Instance->resetRan) << "the second pass finds every key";
    world.Tick(kFrame);  // shelves fill themselves before their first frame
    EXPECT_EQ(Prefs().GetInt("AreaLoaded1"), 1);
    EXPECT_TRUE(Data().apple);
    for (int i = 1; i < kProductCount; ++i)
        EXPECT_FALSE(Data().ShelfUnlocked(static_cast<ProductType>(i))) << i;
    EXPECT_EQ(CashManager::instance->money, 0);
    // Reset to 0; the first step waits for its OK.
    EXPECT_EQ(Saves().GetInt("TutorialIndex", -1), 0);
    EXPECT_FLOAT_EQ(Data().c1->spawnTime, 11);
    EXPECT_FLOAT_EQ(Data().c2->spawnTime, 11);
    // The two spawners must differ, so just one of them starts on a delay.
    EXPECT_TRUE(Data().c1->StartOnDelay != Data().c2->StartOnDelay);
    // With nothing bought, each spot shows the first price of the ladder.
    for (ShelfUnlockManager* spot : Data().unlockers) EXPECT_EQ(spot->price, Data().unlockPrice[0]);
    EXPECT_TRUE(Data().appleShelf->ActiveSelf());
    EXPECT_TRUE(Data().appleInv->ActiveSelf());
    EXPECT_FALSE(Data().milkShelf->ActiveSelf());
    EXPECT_EQ(Data().AppleList->count, Data().AppleList->Capacity() / 2);
    for (int a = 1; a <= 3; ++a) {
        // The default of -1 tells a key that was written as 0 from one that was never written. The
        // first reset covers all three areas, not just the one entered.
        EXPECT_EQ(Saves().GetInt(Constants::AreaKey("unlockNum", a), -1), 0) << a;
        EXPECT_EQ(Saves().GetInt(Constants::AreaKey("numberOfAssitantUnlocked", a), -1), 0) << a;
    }
    EXPECT_EQ(Saves().GetIntArray("price1", {}),
              std::vector<int32_t>(Data().unlockPrice.begin(), Data().unlockPrice.end()));
    EXPECT_EQ(Prefs().GetInt("GameOpened"), 1);
}

TEST_F(AreaStart, TheFirstEntryIntoAreaTwoLeavesTheWalletTutorialAndAssistantsAlone) {
    Enter(1);
    CashManager::instance->UpdateMoney(500);
    // These are written after area 1 has had its reset, so if any value is changed below, the
    // first entry into area 2 did it.
    Saves().SetInt("TutorialIndex", 6);
    Saves().SetFloat("hr1", 5.5f);
    Saves().SetFloat("hs1", 4.5f);
    Saves().SetInt("hc1", 6);
    Saves().SetInt("unlockNum1", 7);
    Enter(2);
    EXPECT_EQ(Data().areaNumber, 2);
    EXPECT_EQ(CashManager::instance->money, 500);
    EXPECT_EQ(Saves().GetInt("TutorialIndex", 0), 6);
    // The assistants' radius, speed and capacity are shared: area 2 reads them from the keys that
    // end in 1.
    EXPECT_FLOAT_EQ(Data().assistantUpdateManager->currentRadious, 5.5f);
    EXPECT_FLOAT_EQ(Data().assistantUpdateManager->currentSpeed, 4.5f);
    EXPECT_EQ(Data().assistantUpdateManager->currentCapacity, 6);
    EXPECT_EQ(Saves().GetInt("unlockNum1", 0), 7);
    EXPECT_EQ(Prefs().GetInt("AreaLoaded2"), 1);
    EXPECT_EQ(Data().unlockers[0]->price, 300);
}

TEST_F(AreaStart, PausingWritesTheAreaTheWalletTheAssistantsTheTruckTheShelvesAndTheDesk) {
    world.LoadSceneNow(0);  // the start-up scene's loader saves the shelves and the desk
    for (int i = 0; i < 4; ++i) world.Tick(kFrame);
    ASSERT_EQ(Data().areaNumber, 1);
    // From here on only live objects are changed, not the stores, so the values read back below
    // must come from the pause.
    Data().shelfUnlockNumber = 2;
    Data().milk = true;
    Data().appleD = true;
    Data().numOfAssitantUnlocked = 1;
    Data().c1->spawnTime = 9.4f;
    Data().assistantUpdateManager->currentSpeed = 4.25f;
    CashManager::instance->money = 321;
    TruckManager::instance->TruckAppearTimer = 17;
    // The pile and its count are separate, so both go down together.
    Data().AppleList->Inventory.pop_back();  // a customer took one
    Data().AppleList->count -= 1;
    // Only the number of bills is saved, so four empty entries will do. They are cleared again at
    // the end, before the scene is torn down.
    CashCounterManager::Instance->Moneys.resize(4);
    world.SendApplicationPause(true);
    EXPECT_EQ(Saves().GetInt("unlockNum1", 0), 2);
    EXPECT_TRUE(Saves().GetBool("milk1", false));
    EXPECT_TRUE(Saves().GetBool("appled1", false));
    EXPECT_EQ(Saves().GetInt("numberOfAssitantUnlocked1", 0), 1);
    // The key is the stem "c1" followed by area 1, not a spawner number 11.
    EXPECT_FLOAT_EQ(Saves().GetFloat("c11", 0), 9.4f);
    EXPECT_FLOAT_EQ(Saves().GetFloat("hs1", 0), 4.25f);
    EXPECT_EQ(Saves().GetInt("money", 0), 321);
    EXPECT_EQ(Prefs().GetInt("DeliveryTruckAppearTime1"), 17);
    // The pile started half full with 6; one taken leaves 5.
    EXPECT_EQ(Prefs().GetInt("Type011"), 5);
    EXPECT_EQ(Prefs().GetInt("CashCounter1"), 4);
    EXPECT_EQ(Prefs().GetInt("Type021"), 0);  // a shelf never switched on saves 0
    CashCounterManager::Instance->Moneys.clear();
}

TEST_F(AreaStart, AShelfCountSavedInAreaTwoIsReadThereAndNowhereElse) {
    Enter(1);
    // Gets area 2's first-entry reset out of the way before its count is written.
    Enter(2);
    // "Type01" is the apple product and the final 2 is the area.
    Prefs().SetInt("Type012", 11);
    Enter(2);
    EXPECT_EQ(Data().AppleList->count, 9);  // saved 11: two short, to have something to do
    Enter(1);
    // Areas 1 and 3 have no such saved count and keep 6, so the key's area number does keep them
    // apart.
    EXPECT_EQ(Data().AppleList->count, 6);
    Enter(3);
    EXPECT_EQ(Data().AppleList->count, 6);
}

TEST_F(AreaStart, SpotsShowTheNextLadderPriceAndOpenAfterTheThirdPurchase) {
    struct Case {
        int bought;
        int visibleSpots;  // revealed and not bought yet
        int price;         // what every spot shows
        bool boundary;
        bool mapNavigator;
    };
    // The price follows the number of shelves bought. Three spots are open at first, so two
    // purchases leave 1; the third reveals four more, so 3 bought shows 4 and 6 bought shows 1.
    // With the seventh no spot is left, the boundary goes and the map navigator appears.
    const Case cases[] = {{0, 3, 80, true, false},
                          {2, 1, 250, true, false},
                          {3, 4, 400, true, false},
                          {6, 1, 1200, true, false},
                          {7, 0, 1600, false, true}};
    for (const Case& c : cases) {
        // Leaves the state in the stores; the Enter after it is the start under test.
        SaveArea1(c.bought);
        Enter(1);
        int visible = 0;
        for (ShelfUnlockManager* spot : Data().unlockers) {
            visible += spot->gameObject->ActiveSelf() ? 1 : 0;
            // Checked on hidden spots as well: the price is set on all of them, not just on those
            // in view.
            EXPECT_EQ(spot->price, c.price) << c.bought;
        }
        EXPECT_EQ(visible, c.visibleSpots) << c.bought;
        EXPECT_EQ(Data().areaBoundary->ActiveSelf(), c.boundary) << c.bought;
        EXPECT_EQ(Data().player->tutorial->MapNavigator->ActiveSelf(), c.mapNavigator) << c.bought;
        // Bought shelves stand with their piles; their spots are gone.
        for (int i = 1; i <= c.bought && i < kProductCount; ++i) {
            const auto t = static_cast<ProductType>(i);
            EXPECT_TRUE(Data().ShelfObject(t)->ActiveSelf()) << c.bought << " " << i;
            EXPECT_TRUE(Data().InventoryObject(t)->ActiveSelf());
            EXPECT_FALSE(Data().UnlockSpot(t)->ActiveSelf());
        }
    }
}

TEST_F(AreaStart, HiredAssistantsStandInFrontOfTheirShelvesWithTheSharedValues) {
    Enter(1);
    // "milk1" says that the shelf is open, "milkd1" that its assistant is hired. Both are needed
    // for the assistant to have a place to stand.
    Saves().SetBool("milk1", true);
    Saves().SetBool("milkd1", true);
    Saves().SetFloat("hs1", 4.75f);
    Saves().SetInt("hc1", 5);
    Saves().SetInt("numberOfAssitantUnlocked1", 1);
    Enter(1);
    GameObject* boy = Data().milkBoy;
    ASSERT_TRUE(boy->ActiveSelf());
    const Vector3 shelf = Data().milkShelf->transform.Position();
    // Placed in front of its shelf; by now it has set off for its pile.
    EXPECT_NEAR(boy->transform.Position().x, shelf.x, 0.2f);
    // The assistant's place is 3 units before the shelf along z; the tolerance allows for the
    // steps already taken.
    EXPECT_NEAR(boy->transform.Position().z, shelf.z - 3, 0.2f);
    EXPECT_FLOAT_EQ(boy->GetComponent<DeliveryBoyManager>()->mainSpeed, 4.75f);
    EXPECT_EQ(boy->GetComponent<DeliveryBoyManager>()->maxCap, 5);
    // No "appled1" was set, so an open apple shelf alone brings no assistant.
    EXPECT_FALSE(Data().appleBoy->ActiveSelf());
    EXPECT_EQ(Data().numOfAssitantUnlocked, 1);
}

TEST_F(AreaStart, CerealAndWaterKeepTheirTwoNumberingsApart) {
    Enter(1);
    Saves().SetBool("water1", true);  // water: ProductType Type03, ShelfType Water (3)
    // Marks the first customer as already placed, so this start places customers without waiting
    // for the door.
    Prefs().SetInt("FirstCustomer", 1);
    Prefs().SetInt("DeliveryManIndex1", 1);
    Enter(1);
    const auto& rows = Data().assistantUnlockPanelControlAera01->assistantPanelManagers;
    // The panel rows are indexed by ShelfType, while count keys and customers go by ProductType.
    auto row = [&](ShelfType t) { return rows[static_cast<size_t>(t)].assistantPanelControl; };
    // If the two numberings were mixed up, opening water would unlock the cereal row and leave
    // this one locked.
    EXPECT_EQ(row(ShelfType::Water)->assistantPanelState, AssitantPanelState::ShelfUnlocked);
    EXPECT_EQ(row(ShelfType::Cereal)->assistantPanelState, AssitantPanelState::shelfLocked);
    EXPECT_EQ(row(ShelfType::Apple)->assistantPanelState, AssitantPanelState::ShelfUnlocked);
    EXPECT_EQ(row(ShelfType::Water)->UnlockButton->Price, Data().hireManagerArea01->unlockPrice[1]);
    EXPECT_TRUE(Data().waterShelf->ActiveSelf());
    EXPECT_FALSE(Data().cerealShelf->ActiveSelf());
    // Product "Type03" followed by area 1.
    EXPECT_EQ(Data().WaterList->CountKey(), "Type031");
    EXPECT_EQ(PlacedCustomers(),
              (std::vector<ProductType>{ProductType::Type01, ProductType::Type03}));
}

TEST_F(AreaStart, TheFirstCustomerWaitsForTheDoorAndIsPlacedOncePerSceneLife) {
    Enter(1);
    EXPECT_TRUE(PlacedCustomers().empty());
    EXPECT_EQ(Prefs().GetInt("FirstCustomer"), 0);
    Data().ActivateFirstCustomer();
    // The second call must add nobody, which the count of 1 shows.
    Data().ActivateFirstCustomer();
    EXPECT_EQ(PlacedCustomers().size(), 1u);
    EXPECT_EQ(Prefs().GetInt("FirstCustomer"), 1);
    Enter(1);  // the next start places it by itself
    // The reload brings a new scene with its own customers, so the count is 1 again and not 2.
    EXPECT_EQ(PlacedCustomers().size(), 1u);
}

TEST_F(AreaStart, InAreaOneTheStaffDeskShowsOnlyOnceAShelfIsBoughtAndTheTutorialReachedHiring) {
    struct Case {
        int bought;
        int tutorial;
        float scale;
    };
    // Each condition fails alone first: tutorial far enough but nothing bought, then a shelf
    // bought but the tutorial one step short at 4. Hiding is done by a scale of 0, not by
    // switching the desk off.
    for (const Case c : {Case{0, 6, 0}, Case{1, 4, 0}, Case{1, 5, 1}}) {
        SaveArea1(c.bought);
        // Must follow SaveArea1, since its first Enter resets this key to 0.
        Saves().SetInt("TutorialIndex", c.tutorial);
        Enter(1);
        EXPECT_FLOAT_EQ(Data().staffDesk->transform.LocalScale().x, c.scale)
            << c.bought << c.tutorial;
    }
    // No shelf is bought in area 2, yet its desk shows: the conditions hold for area 1 only.
    Enter(2);
    EXPECT_FLOAT_EQ(Data().staffDesk->transform.LocalScale().x, 1);
}

TEST_F(AreaStart, AKeyMissingOrOfTheWrongTypeGivesADefinedValueWithOneLineAndTheAreaStarts) {
    Enter(1);
    Saves().DeleteKey("c11");
    Saves().SetInt("hs1", 7);        // an int where a float belongs
    Prefs().SetInt("Type011", 500);  // more than the shelf holds
    // Has to start before the load, because the keys are read and the lines logged while the area
    // starts.
    ScopedLogCapture log;
    Enter(1);
    EXPECT_TRUE(log.Contains("required key 'c11' is missing")) << log.lines.size();
    EXPECT_TRUE(log.Contains("'hs1'"));
    EXPECT_FLOAT_EQ(Data().c1->spawnTime, 11);  // the scene's value stands
    // The int 7 is not converted to a float; the speed falls back to 3.
    EXPECT_FLOAT_EQ(Data().assistantUpdateManager->currentSpeed, 3);
    EXPECT_EQ(Data().AppleList->currentNumberofItem, Data().AppleList->Capacity());
    // The 500 is first cut to the capacity, then the pile is filled two short, as with 11 giving 9
    // in area 2.
    EXPECT_EQ(Data().AppleList->count, Data().AppleList->Capacity() - 2);
    EXPECT_EQ(Saves().GetInt("money", -1), 0) << "no other key is touched";
}

}  // namespace
}  // namespace sf
