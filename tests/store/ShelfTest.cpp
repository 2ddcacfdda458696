/*
 * Takes one shelf through its first fill, serving a customer, refilling and saving its count, in a
 * small world built by hand. A test may set beforeStart, then calls Build, which writes the saved
 * count, loads the scene and runs one frame; Run then moves time on in fixed steps while routines
 * started on the customer work the shelf. The rule these tests return to is that count, Inventory
 * and the items' parents agree, even while filling and serving overlap. The last test uses its own
 * world to check which spots ten saved purchases open.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/DataManager.h"
#include "customers/CustomerController.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "staff/AssistantPanelControl.h"
#include "staff/AssistantUnlockPanelControl.h"
#include "store/ItemPoolControl.h"
#include "store/ShelfManager.h"
#include "store/ShelfUnlockManager.h"

namespace sf {
namespace {

constexpr int64_t kFrame = kTicksPerSecond / 50;

// One area with an item pool, an area state and a shelf of a chosen size, switched off
// until the test has set the saved count.
class ShelfTest : public ::testing::Test {
protected:
    // A negative savedCount writes nothing, so the shelf starts as if no count had been saved; 0
    // is written as a real count.
    void Build(int slots, int savedCount = -1, int area = 1) {
        world = std::make_unique<World>();  // each build its own world and stores
        // The key is the product name followed directly by the area number, so area 1 gives
        // Type051. It has to be in the store before the scene loads, because the first fill reads
        // it.
        if (savedCount >= 0)
            world->GetServices().Prefs().SetInt("Type05" + std::to_string(area), savedCount);
        world->RegisterScene(1, "Area", [&, slots, area](Scene& s) {
            data = s.CreateObject("Data")->AddComponent<DataManager>();
            data->areaNumber = area;
            data->unlockPrice = {10};
            auto* items = s.CreateObject("Items")->AddComponent<ItemPoolControl>();
            for (int i = 0; i < kProductCount; ++i) {
                auto* pool =
                    s.CreateObject("Pool", items->gameObject)->AddComponent<SpawnedItemControl>();
                pool->numberOfItems = 4;
                pool->prefab = {"Item", [i](GameObject& r) {
                                    r.AddComponent<ItemPositionControl>()->productType =
                                        static_cast<ProductType>(i);
                                }};
                items->SpawedItemControls.push_back(pool);
            }
            GameObject* go = s.CreateObject("BananaShelf");
            shelf = go->AddComponent<ShelfManager>();
            shelf->productType = ProductType::Type05;
            shelf->data = data;
            for (int i = 0; i < slots; ++i) {
                GameObject* slot = s.CreateObject("Slot", go);
                slot->transform.SetLocalPosition({0.5f * static_cast<float>(i), 1, 0});
                shelf->allChildren.push_back(&slot->transform);
            }
            customerGo = s.CreateObject("Customer");
            customerGo->transform.SetPosition({0, 0, -3});
            customer = customerGo->AddComponent<CustomerController>();
            if (beforeStart) beforeStart(s);
        });
        world->LoadSceneNow(1);
        // By the end of this frame the shelf has started and made its first fill, so tests can
        // read count straight after Build.
        world->Tick(kFrame);
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame instead of cutting down: 0.55 s is 27.5 frames
        // and runs 28, and 0.02 s runs one.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5); ++i) world->Tick(kFrame);
    }
    // Compares the count with the list and each item's parent with the shelf. Positions are left
    // out, so an item still on its way to its slot passes once it belongs to the shelf.
    bool SlotsHoldTheirItems() const {
        if (static_cast<size_t>(shelf->count) != shelf->Inventory.size()) return false;
        for (size_t k = 0; k < shelf->Inventory.size(); ++k)
            if (shelf->Inventory[k]->transform().Parent() != &shelf->transform()) return false;
        return true;
    }

    // Owns the objects behind the raw pointers below. Each Build replaces the world and sets them
    // again, so a pointer kept from an earlier Build is no longer valid.
    std::unique_ptr<World> world;
    std::function<void(Scene&)> beforeStart;  // the last step of the scene's builder
    DataManager* data = nullptr;
    ShelfManager* shelf = nullptr;
    GameObject* customerGo = nullptr;
    CustomerController* customer = nullptr;
};

TEST_F(ShelfTest, TheFirstFillIsHalfTheSlotsOrTheSavedCountLessTwoCappedAtTheCapacity) {
    struct Case {
        int slots, saved, expected;
    };
    // With 12 slots half is 6. A saved 9 gives 9 - 2 = 7, a saved 7 would give 5 and is lifted to
    // 6, and a saved 30 stops at 10. Odd sizes round down: 9 slots give 4 and 1 slot gives 0.
    const Case cases[] = {{12, -1, 6}, {12, 9, 7}, {12, 30, 10}, {12, 7, 6},
                          {12, 11, 9}, {1, -1, 0}, {9, -1, 4},   {12, -5, 6}};
    for (const Case& c : cases) {
        Build(c.slots, c.saved);
        EXPECT_EQ(shelf->count, c.expected) << c.slots << " slots, saved " << c.saved;
        EXPECT_TRUE(SlotsHoldTheirItems());
        EXPECT_EQ(shelf->defaultNumberofItem, c.slots / 2);
        for (size_t k = 0; k < shelf->Inventory.size(); ++k) {
            const Vector3 at = shelf->Inventory[k]->transform().Position();
            EXPECT_FLOAT_EQ(at.x, shelf->allChildren[k]->Position().x);
            EXPECT_EQ(shelf->Inventory[k]->transform().LocalScale(), Vector3(1.0f));
        }
    }
}

TEST_F(ShelfTest, StartingResetsTheServingStateMarksTheProductAndRefreshesTheHirePanel) {
    AssistantUnlockPanelControl* panel = nullptr;
    beforeStart = [&](Scene& s) {
        panel = s.CreateObject("Panel")->AddComponent<AssistantUnlockPanelControl>();
        for (int i = 0; i < kProductCount; ++i) {
            auto* row =
                s.CreateObject("Row", panel->gameObject)->AddComponent<AssistantPanelControl>();
            panel->assistantPanelManagers.push_back({static_cast<ShelfType>(i), row, ""});
        }
        data->assistantUnlockPanelControlAera01 = panel;
        // Left as a scene file could leave them.
        shelf->canGive = false;
        shelf->isOccupied = true;
        shelf->maxLimit = 7;
        shelf->currentLimit = 2;
    };
    Build(12);
    EXPECT_TRUE(shelf->canGive);
    EXPECT_FALSE(shelf->isOccupied);
    EXPECT_EQ(shelf->maxLimit, 3);
    EXPECT_EQ(shelf->currentLimit, 0);
    EXPECT_TRUE(data->banana);
    for (int i = 0; i < kProductCount; ++i)
        EXPECT_EQ(panel->assistantPanelManagers[static_cast<size_t>(i)]
                          .assistantPanelControl->assistantPanelState ==
                      AssitantPanelState::ShelfUnlocked,
                  static_cast<ShelfType>(i) == ShelfType::Banana)
            << ShelfTypeName(static_cast<ShelfType>(i));
    shelf->InitialObjectSpawn();
    EXPECT_EQ(shelf->count, 6) << "the first fill runs once";
}

TEST_F(ShelfTest, ACustomerWantingEverythingEmptiesTheShelfAndIsSentToTheCounter) {
    Build(6);  // starts with 3
    shelf->currentLimit = 1;
    customer->StartRoutine(shelf->Give(3, customer));
    // No frame has run yet: StartRoutine carries Give up to its first wait, so the shelf is taken
    // at once.
    EXPECT_TRUE(shelf->isOccupied);
    Run(0.55);
    EXPECT_EQ(shelf->count, 2);  // one item every 0.1 s after the first 0.5 s
    EXPECT_TRUE(SlotsHoldTheirItems());
    Run(1.0);
    EXPECT_EQ(shelf->count, 0);
    EXPECT_TRUE(shelf->isOccupied);  // still handing over
    {
        ScopedLogCapture log;  // this customer has no counter to walk to
        Run(1.5);
        EXPECT_TRUE(log.Contains("no cash counter"));
    }
    EXPECT_FALSE(shelf->isOccupied);
    EXPECT_EQ(shelf->currentLimit, 0);
    EXPECT_TRUE(customer->isCash) << "sent on to the counter";
    // The items flew into the bag and went back to their pool.
    const auto& pool = ItemPoolControl::Instance->SpawedItemControls[4]->SpawnedItems;
    int inUse = 0;
    for (auto* item : pool) inUse += item->inUse ? 1 : 0;
    EXPECT_EQ(inUse, 0);
}

TEST_F(ShelfTest, FillingWhileACustomerIsServedKeepsEverySlotInStep) {
    Build(12);
    ScopedLogCapture log;  // the customer has no counter to walk to afterwards
    customer->StartRoutine(shelf->Give(2, customer));
    Run(0.52);  // the first item has left
    // Placed between the two hand-overs, so 6 - 1 + 1 - 1 leaves the 5 expected below.
    ItemPositionControl* extra = ItemPoolControl::Instance->PoolAItem(ProductType::Type05);
    extra->gameObject->SetActive(true);
    EXPECT_TRUE(shelf->PlaceItem(extra));
    EXPECT_TRUE(SlotsHoldTheirItems());
    Run(2.5);
    EXPECT_EQ(shelf->count, 5);
    EXPECT_TRUE(SlotsHoldTheirItems());
    Run(1.0);  // the placed item has arrived at its slot
    // Five items fill slots 0 to 4, so the last one is compared with slot 4, not with slot 5 where
    // a sixth would stand.
    EXPECT_FLOAT_EQ(shelf->Inventory.back()->transform().Position().x,
                    shelf->allChildren[4]->Position().x);
}

// Places items 0.1 s apart, turning canGive off at its start and on at its end. When two run
// together, the one that ends first turns it on while the other is still going. PlaceItem's result
// is not looked at, so a refused item shows only in the final count.
Routine Filler(ShelfManager* shelf, int items) {
    shelf->canGive = false;
    for (int i = 0; i < items; ++i) {
        ItemPositionControl* item = ItemPoolControl::Instance->PoolAItem(shelf->productType);
        item->gameObject->SetActive(true);
        shelf->PlaceItem(item);
        co_await WaitForSeconds{0.1f};
    }
    shelf->canGive = true;
}

TEST_F(ShelfTest, TwoFillersAndACustomerAtOnceKeepEverySlotInStep) {
    Build(12);
    customer->StartRoutine(shelf->Give(4, customer));
    // Brings the customer to the moment the first item is due, so the fillers work while items are
    // leaving.
    Run(0.5);
    customer->StartRoutine(Filler(shelf, 4));
    customer->StartRoutine(Filler(shelf, 5));
    for (int frame = 0; frame < 150; ++frame) {
        Run(0.02);
        ASSERT_TRUE(SlotsHoldTheirItems()) << frame;
        ASSERT_LE(shelf->count, shelf->Capacity());
    }
    // Half of 12 is 6; less 4 given and plus 9 placed makes 11, one under the 12 slots, so no
    // filler's item should be turned away.
    EXPECT_EQ(shelf->count, 6 - 4 + 4 + 5);
}

TEST_F(ShelfTest, AFullShelfTakesNoMore) {
    // Saved 2 less 2 would be 0, so half the slots, 1, wins and leaves one place free.
    Build(2, 2);  // saved 2 of 2: starts with 1
    ItemPositionControl* a = ItemPoolControl::Instance->PoolAItem(ProductType::Type05);
    ItemPositionControl* b = ItemPoolControl::Instance->PoolAItem(ProductType::Type05);
    EXPECT_TRUE(shelf->PlaceItem(a));
    EXPECT_FALSE(shelf->PlaceItem(b));
    EXPECT_EQ(shelf->count, 2);
}

TEST_F(ShelfTest, TheCountIsSavedUnderTheProductNameAndTheArea) {
    Build(12, -1, 2);
    shelf->SaveItemCount();
    EXPECT_EQ(world->GetServices().Prefs().GetInt("Type052", -1), 6);
    EXPECT_FALSE(world->GetServices().Prefs().HasKey("Type051"));
}

TEST_F(ShelfTest, WithNoAreaStateAShelfTouchesNoAreasCountAndSaysSoOnce) {
    beforeStart = [&](Scene&) {
        data->gameObject->SetActive(false);  // never wakes: no area state in the scene
        shelf->data = nullptr;
    };
    Build(12, 9, 1);  // area 1 has a count of 9 saved for this product
    ASSERT_EQ(DataManager::Instance, nullptr);
    // Reading area 1's key would give 9 - 2 = 7, so 6 shows it was left alone.
    EXPECT_EQ(shelf->count, 6) << "area 1's count is not this shelf's";
    ScopedLogCapture log;
    shelf->SaveItemCount();
    EXPECT_EQ(world->GetServices().Prefs().GetInt("Type051", -1), 9);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("not saved"), std::string::npos) << log.lines[0];
}

TEST(SpotReveal, TenPurchasesOpenEverySpotFromTheTenthOn) {
    World world;
    DataManager* data = nullptr;
    // The purchase count has to be saved before the load, because the spots are opened during it;
    // no frame is run afterwards.
    world.GetServices().Saves().SetInt("unlockNum1", 10);
    world.RegisterScene(1, "Area", [&](Scene& s) {
        data = s.CreateObject("Data")->AddComponent<DataManager>();
        data->unlockPrice = std::vector<int>(12, 5);
        for (int i = 0; i < 13; ++i) {
            GameObject* spot = s.CreateObject("Spot" + std::to_string(i));
            // Spots start switched off, so each 1 in the result is one the load opened: here 3 to
            // 6 and 10 to 12.
            spot->SetActive(false);
            data->unlockers.push_back(spot->AddComponent<ShelfUnlockManager>());
        }
    });
    world.LoadSceneNow(1);
    std::string shown;
    for (ShelfUnlockManager* spot : data->unlockers)
        shown += spot->gameObject->ActiveSelf() ? '1' : '0';
    EXPECT_EQ(shown, "0001111000111");  // 0-2 and 7-9 keep the scene's state
}

}  // namespace
}  // namespace sf
