// The level data: every shop area's floor lets customers reach what they need, and every link
// and tag the game relies on is set (a missing one is a wiring fault the game only skips).
#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "core/Tags.h"
#include "customers/CashCounterManager.h"
#include "customers/CustomerSpawner.h"
#include "customers/InitialCustomerManager.h"
#include "platform/Navigation.h"
#include "platform/World.h"
#include "player/PlayerManager.h"
#include "scenes/Scenes.h"
#include "store/ShelfManager.h"
#include "store/ShelfUnlockManager.h"

namespace sf {
namespace {

// Checks the level data of the shop areas: whether customers can walk where they must, whether
// stock piles block the floor under them, and whether links and tags are set. Each test builds its
// own World, loads the area given by GetParam, ticks twice and reads the level through
// DataManager::Instance. The two walking tests take their points from placed objects and ask the
// navigation system for paths, so moving a shelf, the counter or a pile can fail them. The last
// test compares the links held by different managers with one another.
class ShopAreaLayout : public ::testing::TestWithParam<int> {};

TEST_P(ShopAreaLayout, CustomersCanWalkFromTheStreetToEveryShelfTheCounterAndBack) {
    World world;
    RegisterGameScenes(world);
    world.LoadSceneNow(GetParam());
    world.Tick(kTicksPerSecond / 60);
    world.Tick(kTicksPerSecond / 60);  // past the first-run reload
    DataManager& data = *DataManager::Instance;
    NavigationSystem& nav = world.Navigation();
    // One buffer for all the paths, filled by FindPath through the lambda's reference; its content
    // is read straight after each call.
    std::vector<Vector3> corners;
    const Vector3 street = data.c1->transform().Position();
    // The target lies 1.6 units along z from the counter's own position, because the path has to
    // end on open floor beside it.
    const Vector3 counter = data.cashCounterManager->transform().Position() + Vector3(0, 0, 1.6f);
    auto reach = [&](Vector3 from, Vector3 to, const std::string& what) {
        const NavResult r = nav.FindPath(from, to, corners);
        EXPECT_EQ(r.status, NavStatus::Success) << what;
        // Must stay ahead of the next line, since taking the last element of an empty vector is
        // undefined.
        ASSERT_FALSE(corners.empty()) << what;
        // A success status alone is not enough: the path's last corner has to lie within 0.3 of
        // the requested point.
        EXPECT_LT(glm::distance(corners.back(), to), 0.3f) << what;
    };
    // The same index picks the shelf and the initial customer point, so that list has to be in
    // product order.
    for (int i = 0; i < kProductCount; ++i) {
        ShelfManager* shelf = data.ShelfList(static_cast<ProductType>(i));
        const Vector3 stand = shelf->getPos->Position();
        reach(street, stand, "street to shelf " + std::to_string(i));
        reach(stand, counter, "shelf " + std::to_string(i) + " to the counter");
        reach(data.initialCustomerManager->InitialCustomerTransforms[static_cast<size_t>(i)]
                  ->Position(),
              stand, "initial point to shelf " + std::to_string(i));
    }
    // Starts at the counter and uses the second spawner's exit, which completes the round from the
    // street to the way out.
    reach(counter, data.c2->exit->Position(), "counter to the exit");
}

// The floor is baked once when the area loads, with only the bought piles switched on; a
// crate that comes with a later purchase must be kept clear of walkers all the same.
TEST_P(ShopAreaLayout, EveryStockPileIsKeptOffTheFloorAndCanBeWalkedUpTo) {
    World world;
    RegisterGameScenes(world);
    world.LoadSceneNow(GetParam());
    world.Tick(kTicksPerSecond / 60);
    world.Tick(kTicksPerSecond / 60);
    DataManager& data = *DataManager::Instance;
    NavigationSystem& nav = world.Navigation();
    const Vector3 counter = data.cashCounterManager->transform().Position() + Vector3(0, 0, 1.6f);
    std::vector<Vector3> corners;
    for (ProductType t : kAllProducts) {
        const GameObject* pile = data.InventoryObject(t);
        ASSERT_NE(pile, nullptr);
        const Vector3 at = pile->transform.Position();
        // Tested at the pile's own position whether it is switched on or off, and the message
        // tells which, since a pile that is off is the easier one to miss.
        EXPECT_FALSE(nav.IsWalkable(at))
            << "pile " << ProductTypeName(t) << (pile->ActiveSelf() ? " (on)" : " (off)");
        // A point 1.5 units in front of the pile, which must be outside the blocked patch: the
        // pile keeps walkers off its spot but stays within reach.
        const Vector3 front = at + Vector3(0, 0, -1.5f);
        const NavResult r = nav.FindPath(counter, front, corners);
        EXPECT_EQ(r.status, NavStatus::Success) << "pile " << ProductTypeName(t);
    }
}

TEST_P(ShopAreaLayout, EveryLinkAndTagTheGameReliesOnIsSet) {
    World world;
    RegisterGameScenes(world);
    world.LoadSceneNow(GetParam());
    world.Tick(kTicksPerSecond / 60);
    world.Tick(kTicksPerSecond / 60);
    const DataManager& data = *DataManager::Instance;
    const PlayerManager& player = *data.player;
    for (ProductType t : kAllProducts) {
        const std::string p(ProductTypeName(t));
        ShelfManager* shelf = data.ShelfList(t);
        ASSERT_NE(shelf, nullptr) << p;
        EXPECT_EQ(shelf->productType, t) << p;
        EXPECT_EQ(shelf->gameObject->layer, Layers::Shelf) << p;
        // The shelf component sits one level below the object that the data manager lists for the
        // product, so the parent is compared.
        EXPECT_EQ(data.ShelfObject(t), shelf->transform().Parent()->gameObject) << p;
        ASSERT_NE(data.InventoryObject(t), nullptr) << p;
        EXPECT_EQ(data.InventoryObject(t)->layer, Layers::Pile) << p;
        EXPECT_NE(data.Assistant(t), nullptr) << p;
        // The first product is exempt from needing an unlock spot.
        if (t != ProductType::Type01) {
            EXPECT_NE(data.UnlockSpot(t), nullptr) << p;
        }
        EXPECT_EQ(PlayerManager::Shelves.Get(player, t), shelf) << p;
        // Both spawners must point to the very shelf the data manager holds. A link that is set
        // but leads to another product's shelf would pass a mere null check.
        for (const CustomerSpawner* spawner : {data.c1, data.c2}) {
            EXPECT_EQ(CustomerSpawner::Shelves.Get(*spawner, t), shelf) << p;
            EXPECT_FALSE(CustomerSpawner::Pictures.Get(*spawner, t).empty()) << p;
        }
    }
    for (const CustomerSpawner* spawner : {data.c1, data.c2}) {
        EXPECT_NE(spawner->cashCounterManager, nullptr);
        EXPECT_NE(spawner->exit, nullptr);
    }
    EXPECT_NE(player.SpawnPos, nullptr);
    // A fresh area shows the front row's spots and keeps the back row for later.
    ASSERT_EQ(data.unlockers.size(), std::size(kRevealOrder));
    // The size check above keeps r inside kRevealOrder. Spots with r below kBackRowOpensAfter must
    // be on and the others off, and the list must follow the reveal order exactly.
    for (size_t r = 0; r < data.unlockers.size(); ++r) {
        EXPECT_EQ(data.unlockers[r]->gameObject, data.UnlockSpot(kRevealOrder[r]));
        EXPECT_EQ(data.unlockers[r]->gameObject->ActiveSelf(),
                  r < static_cast<size_t>(kBackRowOpensAfter))
            << "spot " << r;
        EXPECT_EQ(data.unlockers[r]->gameObject->tag, Tags::Unlock);
    }
    // The tags the player and the doors compare. The truck's comes with its trip.
    for (std::string_view tag : {Tags::Player, Tags::MainCamera, Tags::CashCounter, Tags::Cashier,
                                 Tags::Staff, Tags::Door})
        EXPECT_NE(world.FindWithTag(tag), nullptr) << tag;
    // The boundary may be null, so its tag is read only when it exists; the check after this block
    // then requires it in areas 1 and 2 and forbids it in area 3.
    if (data.areaBoundary) {
        EXPECT_EQ(data.areaBoundary->tag, Tags::AreaBoundary);
    }
    EXPECT_EQ(data.areaBoundary != nullptr, GetParam() != 3) << "the last shop has no way on";
}

// Runs each test above once per area. A further area has to be added here, and the boundary check
// that names area 3 as the last shop must change with it.
INSTANTIATE_TEST_SUITE_P(Areas, ShopAreaLayout, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace sf
