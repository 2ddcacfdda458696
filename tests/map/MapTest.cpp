// The world map on its level data: buying a shop, the third shop's condition, the earnings
// signs, the pedestrians and the passive income.
#include <map>

#include "map/AreaManager.h"
#include "map/MapBuildingControl.h"
#include "map/MapCustomerController.h"
#include "map/MapCustomerSpawner.h"
#include "map/PlayerMapManager.h"
#include "money/PassiveMoneyManager.h"
#include "platform/Collider.h"
#include "platform/ParticleBurst.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "progression/GeneralNotificationControl.h"
#include "tests/map/GameFixture.h"

namespace sf {
namespace {

// Each test here calls ToMap first and then reaches the shops by name. What is saved for area 2
// shows on the building called Fashion.
class OnTheMap : public GameFixture {
protected:
    // Starts the app in area 1 (whose first-run reset writes every shop's counts) and walks
    // out onto the map; `progress` sets the saved state in between.
    template <typename F = void (*)()>
    void ToMap(F progress = [] {}) {
        // The saved state is changed after Launch, so the first-run reset cannot overwrite it, and
        // before scene 4 loads, so the map is built with it in place.
        Launch();
        progress();
        Loader().LoadScene(4);
        RunUntilLoaded();
        // ASSERT_EQ needs a function that returns void and leaves just that function, so after a
        // failure here the calling test still runs on.
        ASSERT_EQ(SceneIndex(), 4);
    }
    // Looks the building up on each call, so a call made after a reload gets the new map's object.
    // The name must be one under Shops, since the results of Find and GetComponent are
    // dereferenced directly.
    MapBuildingControl& Building(const char* name) {
        return *world.Find(std::string("Shops/") + name)->GetComponent<MapBuildingControl>();
    }
    GameObject* Display(const char* name) { return Building(name).areaUnlockPriceDisplay; }
    GeneralNotificationControl& Note() {
        return *Player().GetComponent<PlayerMapManager>()->generalNotification;
    }
};

// A price and the values UnlockPrice should pass through on the way down, in order and without the
// starting price itself.
struct Countdown {
    int price;
    std::vector<int> shown;
};

class BuyingCountdown : public OnTheMap, public ::testing::WithParamInterface<Countdown> {};

TEST_P(BuyingCountdown, CountsThePriceDownInTenthsPaysItAndLoadsTheShop) {
    ToMap();
    MapBuildingControl& fashion = Building("Fashion");
    // UnlockPrice is the figure that runs down while Price is the amount paid, so both are set to
    // the same value before the player steps on the sign.
    fashion.Price = fashion.UnlockPrice = GetParam().price;
    SetMoney(GetParam().price + 300);
    Place(Display("Fashion")->transform.Position());
    std::vector<int> shown;
    // At 50 frames a second this allows two seconds. The cap of 12 values lies just above the 11
    // that the longer case needs, so a countdown that overruns shows up as a wrong list.
    for (int i = 0; i < 100 && shown.size() < 12 && !fashion.shopUnlocked; ++i) {
        Frames(1);
        // A value is noted when it differs from the last one noted, or from the full price while
        // the list is empty. The check comes after the frame, so the final 0 is caught even if the
        // shop unlocks in that same frame.
        if (shown.empty() ? fashion.UnlockPrice != GetParam().price
                          : fashion.UnlockPrice != shown.back())
            shown.push_back(fashion.UnlockPrice);
    }
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_TRUE(fashion.shopUnlocked);
    EXPECT_EQ(Prefs().GetInt(Keys::AreaOpened.For(2), 0), 1);
    EXPECT_EQ(Money(), 300) << "Price is taken once";
    EXPECT_FALSE(Display("Fashion")->ActiveSelf());
    EXPECT_TRUE(PlayerController::Instance->canMove);
    // The map stays for at least 0.7 s after the purchase, and by 0.8 s the load of the shop has
    // been asked for.
    Seconds(0.7);
    EXPECT_EQ(SceneIndex(), 4);
    Seconds(0.1);
    RunUntilLoaded();
    EXPECT_EQ(SceneIndex(), 2);
    EXPECT_EQ(Money(), 300) << "the wallet crosses the scene change whole";
}

// The step is a tenth of the price in whole numbers: 1000 gives 100 and ten steps. 1005 also gives
// 100, which leaves 5 after ten steps, so an eleventh step takes the rest and stops at 0 instead
// of going below it.
INSTANTIATE_TEST_SUITE_P(
    Prices, BuyingCountdown,
    ::testing::Values(Countdown{1000, {900, 800, 700, 600, 500, 400, 300, 200, 100, 0}},
                      Countdown{1005, {905, 805, 705, 605, 505, 405, 305, 205, 105, 5, 0}}));

// The two waits bracket the half second: no note at 0.4 s, a note at 0.6 s. Stepping off the sign
// is what takes the note down, not time.
TEST_F(OnTheMap, WithoutTheMoneyItSaysSoAfterHalfASecondUntilThePlayerLeaves) {
    ToMap();
    SetMoney(100);
    Place(Display("Fashion")->transform.Position());
    Seconds(0.4);
    EXPECT_FALSE(Note().InUse());
    Seconds(0.2);
    ASSERT_TRUE(Note().InUse());
    EXPECT_EQ(Note().notificationText->text, "NOT ENOUGH MONEY");
    Seconds(3);
    EXPECT_TRUE(Note().InUse()) << "it stays up";
    Place({0, 0, -2});
    Frames(2);
    EXPECT_FALSE(Note().InUse());
    EXPECT_FALSE(Building("Fashion").shopUnlocked);
    EXPECT_EQ(Money(), 100);
}

TEST_F(OnTheMap, TheThirdShopShowsNoPriceAndCannotBeBoughtUntilAreaTwoHasSevenShelves) {
    // Six shelves is one short of the condition, so this and the seven set further down test both
    // sides of the limit.
    ToMap([this] { Saves().SetInt(Keys::ShelvesBought.For(2), 6); });
    EXPECT_FALSE(Display("Electronic")->ActiveSelf());
    // With far more money than needed, a refusal can come from the shelf condition alone.
    SetMoney(100000);
    Place({20, 0, 4.5f});  // where its price would be
    Seconds(2);
    EXPECT_FALSE(Building("Electronic").shopUnlocked);

    Saves().SetInt(Keys::ShelvesBought.For(2), 7);
    // The map is loaded again so that its buildings start from the new shelf count.
    Loader().LoadScene(4);
    RunUntilLoaded();
    ASSERT_TRUE(Display("Electronic")->ActiveSelf());
    SetMoney(100000);
    Place(Display("Electronic")->transform.Position());
    Seconds(2);
    EXPECT_TRUE(Building("Electronic").shopUnlocked);
}

TEST_F(OnTheMap, AnOpenShopShowsItsEarningsOnlyWithItsCashier) {
    ToMap([this] {
        Prefs().SetInt(Keys::AreaOpened.For(2), 1);
        Saves().SetInt(Keys::AssistantsUnlocked.For(2), 3);
        Saves().SetInt(Keys::ShelvesBought.For(2), 5);
    });
    EXPECT_FALSE(Building("Fashion").EarningCanvas->ActiveSelf());
    Prefs().SetInt(Keys::CashierHired.For(2), 1);
    Loader().LoadScene(4);
    RunUntilLoaded();
    EXPECT_TRUE(Building("Fashion").EarningCanvas->ActiveSelf());
    // The figure is area × (assistants + (shelves + 1) / 2), here 2 × (3 + (5 + 1) / 2) = 12.
    EXPECT_EQ(Building("Fashion").EarningText->text, "$12/sec");
    EXPECT_FALSE(Building("Fashion").areaUnlockPriceDisplay->ActiveSelf());
}

TEST_F(OnTheMap, WithOnlyTheFirstShopOpenEveryPedestrianWalksToItAndVanishesAtItsDoor) {
    ToMap();
    auto* spawner = world.FindObjectOfType<MapCustomerSpawner>();
    ASSERT_NE(spawner, nullptr);
    const Transform* groccery = &Building("Groccery").transform();
    int arrived = 0;
    std::vector<MapCustomerController*> walkers;
    // Thirty seconds at 50 frames a second, looked at frame by frame because a walker is near the
    // door just briefly before it vanishes.
    for (int s = 0; s < 30 * 50; ++s) {
        Frames(1);
        walkers.clear();
        world.FindObjectsOfType(walkers);
        for (MapCustomerController* w : walkers) {
            EXPECT_EQ(w->destination, groccery);
            // This counts sightings, not walkers: one pedestrian seen near the door in three
            // frames adds three. The test needs no more than proof that the count is above zero.
            if (w->distance < 6.5f && w->distance > 0) ++arrived;
        }
    }
    EXPECT_GT(arrived, 0) << "some got to the door";
    EXPECT_LE(spawner->Walking(), 6) << "and vanished there instead of piling up";
}

TEST_F(OnTheMap, APedestrianPlacedNearItsShopVanishesOnItsFirstFrame) {
    ToMap();
    auto* spawner = world.FindObjectOfType<MapCustomerSpawner>();
    // Moving the spawner to 5 units from the shop makes the new pedestrian start within the range
    // at which it vanishes.
    spawner->transform().SetPosition(Building("Groccery").transform().Position() +
                                     Vector3(0, 0, -5));
    MapCustomerController* p = spawner->Spawn();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->gameObject->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(p->gameObject->ActiveSelf());
}

TEST_F(OnTheMap, AboutHalfThePedestriansWearEachLook) {
    ToMap();
    auto* spawner = world.FindObjectOfType<MapCustomerSpawner>();
    int second = 0;
    const int n = 400;
    for (int i = 0; i < n; ++i) {
        MapCustomerController* p = spawner->Spawn();
        second += p->transform().GetChild(1)->gameObject->ActiveSelf();
        // Handing the pedestrian back before the next Spawn keeps 400 rounds from filling the
        // street.
        spawner->Release(*p);
    }
    // In whole numbers the middle is 400 × 51 / 101 = 201 and the margin 40. Chance alone spreads
    // such a count by about 10, so a margin of four times that hardly ever fails by luck.
    EXPECT_NEAR(second, n * 51 / 101, n / 10);
}

struct IncomeCase {
    const char* what;
    int loadedArea;
    std::map<int, std::array<int, 3>> areas;  // area: cashier, assistants, shelves
    int income;
};

class PassiveIncome : public GameFixture, public ::testing::WithParamInterface<IncomeCase> {};

TEST_P(PassiveIncome, SumsTheOtherShopsWithACashier) {
    for (const auto& [area, v] : GetParam().areas) {
        // The cashier is kept in the prefs, while the assistants and shelves are kept in the
        // saves, so a case has to write to both stores.
        Prefs().SetInt(Keys::CashierHired.For(area), v[0]);
        Saves().SetInt(Keys::AssistantsUnlocked.For(area), v[1]);
        Saves().SetInt(Keys::ShelvesBought.For(area), v[2]);
    }
    EXPECT_EQ(PassiveMoneyManager::IncomePerSecond(Saves(), Prefs(), GetParam().loadedArea),
              GetParam().income)
        << GetParam().what;
}

// An area pays area × (assistants + (shelves + 1) / 2), with the half rounded down, and nothing
// without a cashier. Area 2 with 2 assistants and 4 shelves gives 2 × (2 + 2) = 8. On the map no
// shop is left out, so one shelf in each gives 1 + 2 + 3 = 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, PassiveIncome,
    ::testing::Values(
        IncomeCase{"in area 1, area 2 staffed", 1, {{2, {1, 2, 4}}, {3, {0, 5, 7}}}, 8},
        IncomeCase{
            "in area 2, its own left out", 2, {{1, {1, 1, 7}}, {2, {1, 9, 9}}, {3, {0, 1, 1}}}, 5},
        IncomeCase{
            "on the map all three count", 4, {{1, {1, 0, 1}}, {2, {1, 0, 1}}, {3, {1, 0, 1}}}, 6},
        IncomeCase{"no cashier anywhere", 4, {{1, {0, 8, 7}}, {2, {0, 8, 7}}}, 0}));

TEST_F(GameFixture, PassiveIncomeIsFirstPaidOneSecondAfterTheSceneStarts) {
    Launch();
    Loader().LoadScene(4);  // leaving area 1 saves its counts
    RunUntilLoaded();
    Prefs().SetInt(Keys::CashierHired.For(1), 1);
    Saves().SetInt(Keys::ShelvesBought.For(1), 3);
    // The second load starts the map, and with it the wait for the first payment, after the new
    // counts are in place.
    Loader().LoadScene(4);
    Frames(1);  // the map is built at the end of this frame
    ASSERT_EQ(SceneIndex(), 4);
    const int start = Money();
    // 49 frames are 0.98 s, just short of the first payment, and two more make 1.02 s, just past
    // it. The three seconds after that bring three more payments of 2.
    Frames(49);
    EXPECT_EQ(Money(), start);
    Frames(2);
    EXPECT_EQ(Money(), start + 2);  // 1 × (0 + (3 + 1) / 2)
    Seconds(3);
    EXPECT_EQ(Money(), start + 8);
}

// An extension spot on its own: the level data offers none in the three shops.
TEST(AreaManagerSpot, ShowsItsPriceAndRevealsTheExtension) {
    World world;
    // Stays null until LoadSceneNow runs the builder, which captures this variable by reference
    // and fills it in.
    AreaManager* spot = nullptr;
    world.RegisterScene(1, "Area", [&spot](Scene& s) {
        GameObject* go = s.CreateObject("Extension");
        go->AddComponent<BoxCollider>()->isTrigger = true;
        spot = go->AddComponent<AreaManager>();
        spot->price = 750;
        spot->priceText = s.CreateObject("Price", go)->AddComponent<Text>();
        // The wing starts hidden so that its being active later can be put down to SpawnArea.
        spot->area = s.CreateObject("Wing");
        spot->area->SetActive(false);
        spot->confetti = s.CreateObject("Confetti")->AddComponent<ParticleBurst>();
    });
    world.LoadSceneNow(1);
    world.Tick(kTicksPerSecond / 50);
    EXPECT_EQ(spot->priceText->text, "$750");
    // Called directly, with no player or wallet in this world, so what is tested is the reveal and
    // not the payment.
    spot->SpawnArea();
    EXPECT_FALSE(spot->GetComponent<BoxCollider>()->enabled());
    EXPECT_FALSE(spot->priceText->gameObject->ActiveSelf());
    EXPECT_TRUE(spot->area->ActiveSelf());
    EXPECT_TRUE(spot->confetti->IsPlaying());
}

}  // namespace
}  // namespace sf
