// The level data: every shop area's floor lets customers reach what they need.
#include <gtest/gtest.h>

#include "core/DataManager.h"
#include "customers/CashCounterManager.h"
#include "customers/CustomerSpawner.h"
#include "customers/InitialCustomerManager.h"
#include "platform/Navigation.h"
#include "platform/World.h"
#include "scenes/Scenes.h"
#include "store/ShelfManager.h"

namespace sf {
namespace {

class ShopAreaLayout : public ::testing::TestWithParam<int> {};

TEST_P(ShopAreaLayout, CustomersCanWalkFromTheStreetToEveryShelfTheCounterAndBack) {
    World world;
    RegisterGameScenes(world);
    world.LoadSceneNow(GetParam());
    world.Tick(kTicksPerSecond / 60);
    world.Tick(kTicksPerSecond / 60);  // past the first-run reload
    DataManager& data = *DataManager::Instance;
    NavigationSystem& nav = world.Navigation();
    std::vector<Vector3> corners;
    const Vector3 street = data.c1->transform().Position();
    const Vector3 counter = data.cashCounterManager->transform().Position() + Vector3(0, 0, 1.6f);
    auto reach = [&](Vector3 from, Vector3 to, const std::string& what) {
        const NavResult r = nav.FindPath(from, to, corners);
        EXPECT_EQ(r.status, NavStatus::Success) << what;
        ASSERT_FALSE(corners.empty()) << what;
        EXPECT_LT(glm::distance(corners.back(), to), 0.3f) << what;
    };
    for (int i = 0; i < kProductCount; ++i) {
        ShelfManager* shelf = data.ShelfList(static_cast<ProductType>(i));
        const Vector3 stand = shelf->getPos->Position();
        reach(street, stand, "street to shelf " + std::to_string(i));
        reach(stand, counter, "shelf " + std::to_string(i) + " to the counter");
        reach(data.initialCustomerManager->InitialCustomerTransforms[static_cast<size_t>(i)]
                  ->Position(),
              stand, "initial point to shelf " + std::to_string(i));
    }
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
    const GameObject* piles[] = {data.appleInv,  data.milkInv, data.waterInv, data.cerealInv,
                                 data.bananaInv, data.eggInv,  data.fishInv,  data.meatInv};
    for (size_t i = 0; i < std::size(piles); ++i) {
        ASSERT_NE(piles[i], nullptr);
        const Vector3 at = piles[i]->transform.Position();
        EXPECT_FALSE(nav.IsWalkable(at))
            << "pile " << i << (piles[i]->ActiveSelf() ? " (on)" : " (off)");
        const Vector3 front = at + Vector3(0, 0, -1.5f);
        const NavResult r = nav.FindPath(counter, front, corners);
        EXPECT_EQ(r.status, NavStatus::Success) << "pile " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, ShopAreaLayout, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace sf
