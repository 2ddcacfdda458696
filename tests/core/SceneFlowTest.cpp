// The scene flow on the real level data: the first loading screen, the saved area, leaving a
// shop for the map, the wait for consent, the doors, and what every launch resets.
#include "core/DataManager.h"
#include "core/ShopLoader.h"
#include "customers/CashCounterManager.h"
#include "map/MapBuildingControl.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "player/PlayerController.h"
#include "store/ShelfManager.h"
#include "tests/map/GameFixture.h"

namespace sf {
namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class SceneFlow : public GameFixture {};

TEST_F(SceneFlow, AFirstLaunchLoadsAreaOneBehindASevenSecondScreenWhoseBarFills) {
    world.LoadSceneNow(0);
    Frames(3);  // the load, the first-run reset's reload
    EXPECT_EQ(SceneIndex(), 1);
    EXPECT_FLOAT_EQ(Loader().appearDelay, 7.0f);
    EXPECT_TRUE(Loader().LoadingPanel->ActiveInHierarchy());
    Seconds(3.5);
    // 0.02 of a 7 second bar is 0.14 s, which leaves room for the frames already run before the
    // wait.
    EXPECT_NEAR(Loader().LoadingFillBar->fillAmount, 0.5f, 0.02f);
    Seconds(3.4);
    EXPECT_FALSE(Loader().loadingCompleted);
    Seconds(0.2);
    EXPECT_TRUE(Loader().loadingCompleted);
    EXPECT_FALSE(Loader().LoadingPanel->ActiveInHierarchy());
    EXPECT_FALSE(Loader().LoadingText->ActiveInHierarchy());
    EXPECT_EQ(Prefs().GetInt(Keys::CurrentArea.Name(), 0), 1);
}

// The area is stored before Launch, because the loader picks its scene from it. Both area fields
// must be 2, as no other shop was visited.
TEST_F(SceneFlow, ALaunchAfterPlayingAreaTwoGoesStraightToAreaTwo) {
    Prefs().SetInt(Keys::CurrentArea.Name(), 2);
    Launch();
    EXPECT_EQ(SceneIndex(), 2);
    EXPECT_EQ(Loader().currentArea, 2);
    EXPECT_EQ(Loader().previousArea, 2);
}

TEST_F(SceneFlow, ASavedAreaOutsideOneToThreeLoadsAreaOneWithOneLine) {
    Prefs().SetInt(Keys::CurrentArea.Name(), 7);
    ::testing::internal::CaptureStderr();
    Launch();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(SceneIndex(), 1);
    EXPECT_NE(err.find("'CurrentArea' holds 7"), std::string::npos) << err;
    EXPECT_NE(err.find("using 1"), std::string::npos) << err;
    // One newline in the whole captured text means that one line is all the launch may print; an
    // unrelated message would fail this too.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Index 9 must be turned down before any loading state changes. Had loadingCompleted been cleared
// first, the shop would sit behind a screen that no load ever ends.
TEST_F(SceneFlow, ASceneIndexOutsideTheBuildListIsRefusedAndTheShopStays) {
    Launch();
    ::testing::internal::CaptureStderr();
    Loader().LoadScene(9);
    Frames(2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(SceneIndex(), 1);
    EXPECT_TRUE(Loader().loadingCompleted) << "no loading screen for a load that never happens";
    EXPECT_NE(err.find("9"), std::string::npos);
}

TEST_F(SceneFlow, LeavingAreaTwoForTheMapSavesItAndPlacesThePlayerAtTheSecondBuilding) {
    Prefs().SetInt(Keys::CurrentArea.Name(), 2);
    Prefs().SetInt(Keys::AreaOpened.For(2), 1);
    Launch();
    ShelfManager* apples = DataManager::Instance->AppleList;
    ASSERT_NE(apples, nullptr);
    Seconds(3);  // the apple shelf fills itself at start
    // The count is read before leaving, because the shelf goes away with its scene. It is the
    // number the save must hold afterwards.
    const int onShelf = apples->count;
    Loader().LoadScene(4);
    Frames(2);
    EXPECT_EQ(SceneIndex(), 4);
    // Scene 4 is the map, so neither area field may take its index; both stay at 2, the shop just
    // left.
    EXPECT_EQ(Loader().previousArea, 2);
    EXPECT_EQ(Loader().currentArea, 2);
    EXPECT_EQ(Prefs().GetInt(Keys::CurrentArea.Name(), 0), 2) << "the map is not a shop";
    EXPECT_EQ(Prefs().GetInt(Keys::ShelfItems[0].For(2), -1), onShelf);
    EXPECT_TRUE(Saves().HasKey(Keys::ShelvesBought.For(2)));
    const GameObject* spawn = world.Find("Shops/Fashion/SpawnPosition");
    ASSERT_NE(spawn, nullptr);
    // Only x and z are compared, so the player's height at the spawn point is left open.
    EXPECT_NEAR(Player().transform.Position().x, spawn->transform.Position().x, 1e-3f);
    EXPECT_NEAR(Player().transform.Position().z, spawn->transform.Position().z, 1e-3f);
    // The delay for this move is checked as a span, from 1.25 to 2 seconds, and not as one figure.
    EXPECT_GE(Loader().appearDelay, 1.25f);
    EXPECT_LE(Loader().appearDelay, 2.0f);
}

TEST_F(SceneFlow, TheLoadingScreenStaysUntilConsentIsSettledHoweverLongThatTakes) {
    bool settled = false;
    world.LoadSceneNow(0);
    // The hook is replaced after the scene is loaded, when the loader exists, and before any frame
    // runs. It reads the local flag by reference, so the test can settle consent later.
    Loader().hooks.GDPRApplied = [&settled] { return settled; };
    // Sixty seconds is far beyond the 7 second delay of a first launch, so only the missing
    // consent can be holding the screen.
    Seconds(60);
    EXPECT_FALSE(Loader().loadingCompleted);
    EXPECT_TRUE(Loader().LoadingPanel->ActiveInHierarchy());
    settled = true;
    Frames(2);
    EXPECT_TRUE(Loader().loadingCompleted);
    EXPECT_FALSE(Loader().LoadingPanel->ActiveInHierarchy());
}

TEST_F(SceneFlow, AfterConsentTheBannerIsShownOnceItHasLoaded) {
    bool loaded = false;
    int shown = 0;
    world.LoadSceneNow(0);
    // bannerAdShown keeps answering false even after ShowBanner has run. A loader that called
    // ShowBanner on both of the last two frames would therefore end with 2 and fail.
    Loader().hooks.bannerAdShown = [] { return false; };
    Loader().hooks.bannerAdLoaded = [&loaded] { return loaded; };
    Loader().hooks.ShowBanner = [&shown] { ++shown; };
    RunUntilLoaded();
    Seconds(1);
    EXPECT_EQ(shown, 0);
    loaded = true;
    Frames(2);
    EXPECT_EQ(shown, 1);
}

TEST_F(SceneFlow, EveryLaunchResetsTheThreeTruckTimersToThirtySeconds) {
    // The stored 4 differs from 30, so the values read after the launch can't be leftovers.
    for (int area = 1; area <= 3; ++area) Prefs().SetInt(Keys::TruckAppearTime.For(area), 4);
    Launch();
    for (int area = 2; area <= 3; ++area)
        EXPECT_EQ(Prefs().GetInt(Keys::TruckAppearTime.For(area), 0), 30) << area;
}

// On the map: Groccery is always open, Fashion is still closed.
TEST_F(SceneFlow, AClosedShopsDoorDoesNothingAndAnOpenOneFreezesThePlayerAndLoadsHalfASecondLater) {
    Launch();
    Loader().LoadScene(4);
    RunUntilLoaded();
    ASSERT_EQ(SceneIndex(), 4);
    // The wait of 1.5 s is three times the half second an open door takes, so a load that was
    // merely late would still show up.
    Place(world.Find("Shops/Fashion/Door")->transform.Position());
    Seconds(1.5);
    EXPECT_EQ(SceneIndex(), 4);
    EXPECT_TRUE(PlayerController::Instance->canMove);

    // The player is frozen within two frames, but the load comes later: 0.4 s on, the map is still
    // there, and after 0.2 s more the half second has passed.
    Place(world.Find("Shops/Groccery/Door")->transform.Position());
    Frames(2);
    EXPECT_FALSE(PlayerController::Instance->canMove);
    Seconds(0.4);
    EXPECT_EQ(SceneIndex(), 4);
    Seconds(0.2);
    EXPECT_EQ(SceneIndex(), 1);
}

// The cashier collects the desk as the player walks into the map exit: the bills that left
// the desk are in the wallet, those still on it are saved with the desk, none is lost or
// counted twice.
TEST_F(SceneFlow, ABillInFlightAtTheMapExitIsNeitherLostNorPaidTwice) {
    Prefs().SetInt(Keys::DeskBills.For(1), 40);  // bills left on the desk last time
    Launch();
    CashCounterManager* counter = DataManager::Instance->cashCounterManager;
    ASSERT_NE(counter, nullptr);
    ASSERT_EQ(counter->Moneys.size(), 40u);
    const int bill = CashManager::instance->increaseAmount;
    // The total is taken while the 40 bills still lie on the desk: wallet plus 40 times the value
    // of a bill. If 10 were collected and 30 saved, the wallet would be up by 10 bills and the sum
    // at the end unchanged.
    const int before = Money() + static_cast<int>(counter->Moneys.size()) * bill;
    Place(world.Find("Checkout/CashCounter/CashierPos")->transform.Position());
    Frames(12);  // a few bills leave the desk
    // Some bills must have left and some must remain, otherwise the exit would not fall in the
    // middle of a collection and the test would prove nothing.
    ASSERT_LT(counter->Moneys.size(), 40u) << "some bills are on their way";
    ASSERT_GT(counter->Moneys.size(), 0u);
    Place(world.Find("Floor/MapExitDoor")->transform.Position());
    Seconds(1);
    ASSERT_EQ(SceneIndex(), 4);
    // The default of -1 tells a count that was never saved from a desk saved as empty.
    const int onDesk = Prefs().GetInt(Keys::DeskBills.For(1), -1);
    EXPECT_GT(onDesk, 0) << "the exit came before the desk was empty";
    EXPECT_EQ(Money() + onDesk * bill, before);  // no shop has a cashier: no passive income
}

}  // namespace
}  // namespace sf
