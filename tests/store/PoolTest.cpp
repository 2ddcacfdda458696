/*
 * Builds a small scene with customer, money and product pools and checks how they hand out
 * objects, take them back and grow. Taking an object moves a cursor forward through the pool and
 * marks the object in use; returning it clears the mark, switches it off and puts it back under
 * its pool. Most tests use up a pool or move its cursor by hand to reach the case they want. The
 * last test needs no pool and checks what a stock pile shows when it is switched on.
 */
#include <gtest/gtest.h>

#include "customers/CustomerController.h"
#include "money/DisplayMoneyControl.h"
#include "money/MoneyManager.h"
#include "store/InventoryManager.h"
#include "store/ItemPoolControl.h"
#include "store/ObjectPoolerControl.h"

namespace sf {
namespace {

// The type is captured by value because the builder runs later, whenever the pool makes a copy.
Prefab ItemTemplate(ProductType t) {
    return {"Item",
            [t](GameObject& root) { root.AddComponent<ItemPositionControl>()->productType = t; }};
}

// The scene is built inside LoadSceneNow, so the pools are filled and the pointers below set
// before a test body starts.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.RegisterScene(1, "Area", [this](Scene& s) {
            GameObject* pools = s.CreateObject("Pools");
            customers = s.CreateObject("Customers", pools)->AddComponent<CustomerPooler>();
            // The prefab is assigned after the component is added but still within the scene's
            // builder, so it is in place when the pool fills.
            customers->prefab = {"Customer",
                                 [](GameObject& r) { r.AddComponent<CustomerController>(); }};
            bills = s.CreateObject("Money", pools)->AddComponent<MoneyPooler>();
            bills->prefab = {"Bill", [](GameObject& r) { r.AddComponent<MoneyManager>(); }};
            auto* holder = pools->AddComponent<ObjectPoolerControl>();
            holder->customerPooler = customers;
            holder->moneyPooler = bills;
            auto* items = s.CreateObject("Items")->AddComponent<ItemPoolControl>();
            // Pools are added in product order because their place in the list is the product's
            // index: entry 2 makes Type03.
            for (int i = 0; i < kProductCount; ++i) {
                auto* pool =
                    s.CreateObject("Pool", items->gameObject)->AddComponent<SpawnedItemControl>();
                pool->prefab = ItemTemplate(static_cast<ProductType>(i));
                pool->numberOfItems = 4;
                // One pool gets spares, which the growth test relies on; the others go straight to
                // making new objects.
                if (i == 7) pool->spareItems = 2;
                items->SpawedItemControls.push_back(pool);
            }
        });
        world.LoadSceneNow(1);
    }
    World world;
    CustomerPooler* customers = nullptr;
    MoneyPooler* bills = nullptr;
};

TEST_F(PoolTest, HoldersFillTheirPoolsAtCreationWithSwitchedOffObjects) {
    EXPECT_EQ(customers->SpawnedItems.size(), 30u);
    EXPECT_EQ(bills->SpawnedItems.size(), 30u);
    for (CustomerController* c : customers->SpawnedItems) {
        EXPECT_FALSE(c->gameObject->ActiveSelf());
        EXPECT_FALSE(c->inUse);
        EXPECT_EQ(c->transform().Parent(), &customers->transform());
    }
    ItemPositionControl* item = ItemPoolControl::Instance->SpawedItemControls[2]->SpawnedItems[0];
    // Pooled products wait at scale zero as well as switched off, so whoever takes one has to give
    // it a size.
    EXPECT_EQ(item->transform().LocalScale(), Vector3(0.0f));
    EXPECT_EQ(item->productType, ProductType::Type03);
}

TEST_F(PoolTest, AFullPoolGrowsByOneAndTheNextSearchStartsAtTheBeginning) {
    for (int i = 0; i < 30; ++i) customers->PoolAItem();
    // Back at 0, the search goes over all 30, finds each in use and adds one at the end.
    customers->currentItemIndex = 0;
    CustomerController* extra = customers->PoolAItem();
    EXPECT_EQ(customers->SpawnedItems.size(), 31u);
    EXPECT_EQ(customers->SpawnedItems.back(), extra);
    // The cursor now stands one past the last object. The next search therefore starts from the
    // beginning, which is how the returned first object is found below.
    EXPECT_EQ(customers->currentItemIndex, 31);
    EXPECT_TRUE(extra->inUse);
    customers->PutBackAItem(customers->SpawnedItems[0]);
    EXPECT_EQ(customers->PoolAItem(), customers->SpawnedItems[0]);
}

TEST_F(PoolTest, TheSearchDoesNotWrapSoAFreeObjectBeforeTheCursorIsPassedOver) {
    for (int i = 0; i < 30; ++i) customers->PoolAItem();
    customers->PutBackAItem(customers->SpawnedItems[3]);
    // The search covers 20 to 29, which are all in use, and then grows the pool to 31 although
    // number 3 is free.
    customers->currentItemIndex = 20;
    CustomerController* got = customers->PoolAItem();
    EXPECT_NE(got, customers->SpawnedItems[3]);
    EXPECT_EQ(customers->SpawnedItems.size(), 31u);
    EXPECT_FALSE(customers->SpawnedItems[3]->inUse);
}

TEST_F(PoolTest, ReturningResetsTheObjectAndIgnoresStrangers) {
    MoneyManager* bill = bills->PoolAItem();
    // The bill is given a changed flag, is switched on and is taken out of its pool, so that each
    // part of the reset has something to undo.
    bill->fastMove = true;
    bill->gameObject->SetActive(true);
    bill->transform().SetParent(nullptr);
    bills->PutBackAItem(bill);
    EXPECT_FALSE(bill->fastMove);
    EXPECT_FALSE(bill->inUse);
    EXPECT_FALSE(bill->gameObject->ActiveSelf());
    EXPECT_EQ(bill->transform().Parent(), &bills->transform());

    auto& pools = ItemPoolControl::Instance->SpawedItemControls;
    ItemPositionControl* apple = ItemPoolControl::Instance->PoolAItem(ProductType::Type01);
    apple->gameObject->SetActive(true);
    apple->transform().SetLocalScale(Vector3(1.0f));
    // A pool takes back only objects it made itself; an item from another pool keeps its state and
    // its place.
    pools[1]->PutBackItem(apple);  // the milk pool did not make it: untouched
    EXPECT_TRUE(apple->inUse);
    EXPECT_TRUE(apple->gameObject->ActiveSelf());
    ItemPoolControl::Instance->PutBackItem(apple);  // the holder picks the apple pool
    EXPECT_FALSE(apple->inUse);
    EXPECT_EQ(apple->transform().LocalScale(), Vector3(0.0f));
    EXPECT_EQ(apple->transform().Parent(), &pools[0]->transform());
}

TEST_F(PoolTest, ItemsAreTakenStillSwitchedOffAndNothingIsMadeWhileFreeOnesRemain) {
    ItemPositionControl* a = ItemPoolControl::Instance->PoolAItem(ProductType::Type05);
    EXPECT_TRUE(a->inUse);
    EXPECT_FALSE(a->gameObject->ActiveSelf());
    // Type05 is entry 4; its pool still has the four objects it was filled with.
    EXPECT_EQ(ItemPoolControl::Instance->SpawedItemControls[4]->SpawnedItems.size(), 4u);
}

// A pool with spares grows by the same rule, taking its spares in order and making nothing
// until they are used up; a spare comes out as a fresh copy would.
TEST_F(PoolTest, GrowingTakesTheSparesFirstAndThenMakesNewObjects) {
    SpawnedItemControl& meat = *ItemPoolControl::Instance->SpawedItemControls[7];
    // Spares are children of the pool from the start but are not in SpawnedItems, so the child
    // count tells a spare taken in from a newly made object.
    const size_t children = meat.transform().ChildCount();
    EXPECT_EQ(children, 6u);  // four in the pool, two aside
    EXPECT_EQ(meat.SpawnedItems.size(), 4u);
    // Uses up the four pooled objects, so each PoolItem call below has to grow the pool.
    for (int i = 0; i < 4; ++i) meat.PoolItem();
    std::vector<ItemPositionControl*> grown;
    for (int k = 0; k < 3; ++k) {
        grown.push_back(meat.PoolItem());
        // Round by round: the size goes 5, 6, 7 and the spares left 1, 0, 0. The children stay at
        // 6 for two rounds and become 7 in the third, when a new object is made.
        EXPECT_EQ(meat.SpawnedItems.size(), 5u + k);
        EXPECT_EQ(meat.SpawnedItems.back(), grown.back());
        EXPECT_EQ(meat.currentItemIndex, 5 + k);
        EXPECT_EQ(meat.SparesLeft(), std::max(0, 1 - k));
        EXPECT_EQ(meat.transform().ChildCount(), k < 2 ? children : children + 1);
        ItemPositionControl& item = *grown.back();
        EXPECT_TRUE(item.inUse);
        EXPECT_FALSE(item.gameObject->ActiveSelf());
        EXPECT_EQ(item.transform().LocalScale(), Vector3(0.0f));
        EXPECT_EQ(item.transform().Parent(), &meat.transform());
        EXPECT_EQ(item.productType, ProductType::Type08);
    }
    // Spares taken into the pool are its own: they go back like the others.
    ItemPoolControl::Instance->PutBackItem(grown[0]);
    EXPECT_FALSE(grown[0]->inUse);
}

TEST(StockPile, AFillerLookReplacesTheDetailsEachTimeThePileIsSwitchedOn) {
    World world;
    InventoryManager* pile = nullptr;
    world.RegisterScene(1, "Area", [&](Scene& s) {
        GameObject* go = s.CreateObject("Pile");
        // Switched off before the component is added, so the pile is first switched on inside the
        // loop, after its two looks have been assigned.
        go->SetActive(false);
        pile = go->AddComponent<InventoryManager>();
        pile->DetailObjects = s.CreateObject("Details", go);
        pile->ImageFiller = s.CreateObject("Filler", go);
        pile->ImageFiller->SetActive(false);
    });
    world.LoadSceneNow(1);
    for (int i = 0; i < 2; ++i) {
        pile->gameObject->SetActive(true);
        EXPECT_TRUE(pile->ImageFiller->ActiveSelf());
        EXPECT_FALSE(pile->DetailObjects->ActiveSelf());
        // The details are switched back on by hand, so the second round shows that the pile hides
        // them at each switch-on and not just the first time.
        pile->DetailObjects->SetActive(true);
        pile->gameObject->SetActive(false);
    }
}

}  // namespace
}  // namespace sf
