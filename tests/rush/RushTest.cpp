// Rush hour in shop area 1 on the real level data: the button, the bonus, the looks, the
// free first rush and the rewarded later ones, the offers, the carry-over and the reach.
#include "core/Keys.h"
#include "core/SaveManager.h"
#include "money/CashManager.h"
#include "money/MoneyManager.h"
#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Tween.h"
#include "platform/null/RecordingAnalytics.h"
#include "platform/null/ScriptedAdService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rush/RushButtonControl.h"
#include "rush/RushManager.h"
#include "rush/RushOfferControl.h"
#include "staff/AssistantUpdateManager.h"
#include "staff/DeliveryBoyManager.h"
#include "store/ObjectPoolerControl.h"
#include "tests/player/PlayerFixture.h"

namespace sf {
namespace {

// Runs rush hour in a live shop and checks what a rush changes while it lasts and what it puts
// back afterwards. A rush starts from the button, free the first time and in return for a rewarded
// ad later, or directly through R().Rush(false), which lets a test skip both. The bill bonus, the
// money texture, the vignette and the assistants' reach change with it and return when its sixty
// seconds end. RushManager holds the running flag and the timer, the button shows the same state
// in rushState, and RushOfferControl knows the time to the next offer.
class Rush : public PlayerFixture {
protected:
    RushManager& R() { return *RushManager::instance; }
    RushButtonControl& Button() { return *R().rushButtonControl; }
    PrefStore& Prefs() { return world.GetServices().Prefs(); }
    ScriptedAdService& Ads() { return static_cast<ScriptedAdService&>(world.GetServices().Ads()); }
    std::string_view MoneyTexture() { return world.materials.Get("money").GetTexture("_BaseMap"); }
    int Bill() { return CashManager::instance->increaseAmount; }
    // A rewarded ad loaded and ready, as the ads wrapper keeps one (it may be loading one
    // already, with the service's slower default).
    void LoadRewarded() {
        Ads().loadFrames = 2;
        Ads().Load(AdFormat::Rewarded);
        // Polls for at most 60 frames, since a load that was already under way does not take the
        // shorter time set above.
        for (int i = 0; i < 60 && !Ads().IsReady(AdFormat::Rewarded); ++i) Frames(1);
        ASSERT_TRUE(Ads().IsReady(AdFormat::Rewarded));
    }
    RecordingAnalytics& Events() {
        return static_cast<RecordingAnalytics&>(world.GetServices().Analytics());
    }
    // Gives each assistant a reach (the sphere on its first child) of the given radius.
    void GiveReach(float radius) {
        for (DeliveryBoyManager* boy : R().alldeliveryman) {
            if (boy->transform().ChildCount() == 0) world.CreateObject("Reach", boy->gameObject);
            GameObject* first = boy->transform().GetChild(0)->gameObject;
            auto* sphere = first->GetComponent<SphereCollider>();
            if (!sphere) sphere = first->AddComponent<SphereCollider>();
            sphere->isTrigger = true;
            sphere->radius = radius;
        }
    }
};

TEST_F(Rush, TheFirstPressIsFreeAndARushAddsFiveToEveryBillForSixtySeconds) {
    // The bonus is checked against the bill read here, so the test does not depend on the area's
    // base price.
    const int normal = Bill();
    Button().OnRushButtonPressed();
    EXPECT_TRUE(R().rush);
    // This saved flag is what makes a later press ask for an ad; other tests set it by hand to
    // skip the free rush.
    EXPECT_EQ(Prefs().GetInt("FirstRushHourTaken"), 1);
    EXPECT_EQ(Bill(), normal + 5);
    EXPECT_EQ(Button().rushState, RushState::Running);
    EXPECT_EQ(R().timerText->text, ":60");
    EXPECT_TRUE(R().timerText->gameObject->ActiveSelf());
    Seconds(1.01);
    EXPECT_EQ(R().timerText->text, ":59");
    Button().OnRushButtonPressed();  // ignored while running
    EXPECT_EQ(Bill(), normal + 5);
    // 1.01 + 58 = 59.01 s, still inside the sixty; the next 1.1 s brings it to 60.11 and past the
    // end.
    Seconds(58);
    EXPECT_TRUE(R().rush);
    Seconds(1.1);
    EXPECT_FALSE(R().rush);
    EXPECT_EQ(Bill(), normal);
    EXPECT_EQ(Button().rushState, RushState::NotOffered);
    EXPECT_EQ(R().timerText->text, ":60") << "ready for the next rush";
    EXPECT_FALSE(R().timerText->gameObject->ActiveSelf());
}

TEST_F(Rush, ACollectedBillPaysItsValuePlusFiveDuringARushAndItsValueAfter) {
    auto collect = [&] {
        MoneyManager* bill = ObjectPoolerControl::Instance->moneyPoolerTruck->PoolAItem();
        bill->gameObject->SetActive(true);
        bill->fastMove = true;
        // Read just before the bill is sent, so the difference is what this one bill paid,
        // whatever the balance was.
        const int before = CashManager::instance->money;
        bill->SendToPlayer(&player->transform(), false, 1);
        // The bill has to travel to the player before it pays; reading the money at once would
        // give a difference of zero.
        Seconds(1.5);
        return CashManager::instance->money - before;
    };
    const int normal = collect();
    R().Rush(false);
    EXPECT_EQ(collect(), normal + 5);
    // The second collection already used 1.5 s of the rush, so it is over 1.5 s before this wait
    // ends.
    Seconds(60);
    EXPECT_EQ(collect(), normal);
}

TEST_F(Rush, MoneyTurnsGoldenAndTheVignettePulsesOnlyWhileARushRuns) {
    EXPECT_EQ(MoneyTexture(), "cash");
    R().Rush(false);
    EXPECT_EQ(MoneyTexture(), "goldcash");
    // Half a second is the top of the pulse, at an alpha of about 0.25, and a full second is back
    // at zero.
    Seconds(0.5);
    EXPECT_NEAR(R().goldenVignette->color.a, 0.25f, 0.02f);
    Seconds(0.5);
    EXPECT_NEAR(R().goldenVignette->color.a, 0.0f, 0.02f) << "back and forth";
    EXPECT_TRUE(world.Tweens().IsTweening("goldenVig"));
    Seconds(59.2);
    EXPECT_EQ(MoneyTexture(), "cash");
    EXPECT_FALSE(world.Tweens().IsTweening("goldenVig"));
    // Compared exactly, unlike the samples above: after the rush the alpha has to be set to zero,
    // not left wherever the stopped pulse was.
    EXPECT_EQ(R().goldenVignette->color.a, 0.0f);
}

TEST_F(Rush, ALaterRushNeedsTheRewardOfARushHourAd) {
    Prefs().SetInt("FirstRushHourTaken", 1);
    // With no fill the press finds no ad ready, which separates that case from an ad that is shown
    // and then closed early.
    Ads().SetNoFill(AdFormat::Rewarded, true);
    Frames(2);
    const int reportsBefore = Events().Count("video_ads_available");
    Button().OnRushButtonPressed();
    Frames(2);
    EXPECT_FALSE(Ads().IsShowing());
    EXPECT_FALSE(R().rush) << "no ad ready: nothing";
    EXPECT_EQ(Events().Count("video_ads_available"), reportsBefore + 1) << "only the report";
    Ads().SetNoFill(AdFormat::Rewarded, false);
    LoadRewarded();
    Button().OnRushButtonPressed();
    Frames(2);
    ASSERT_TRUE(Ads().IsShowing());
    EXPECT_EQ(Ads().ShowingPlacement(), "rush_hour");
    EXPECT_FALSE(R().rush) << "not before the reward";
    // False closes the ad without its reward; the same call with true further down is what starts
    // the rush.
    Ads().Close(false);
    Frames(2);
    EXPECT_FALSE(R().rush) << "closed early: no reward, no rush";
    Ads().Load(AdFormat::Rewarded);
    // The load time is still the two frames set by LoadRewarded, so four are enough.
    Frames(4);
    Button().OnRushButtonPressed();
    Frames(2);
    Ads().Close(true);
    Frames(2);
    EXPECT_TRUE(R().rush);
}

TEST_F(Rush, AnOfferAfterTheFreeRushShowsTheAdSignAndWaitsForAnAdToLoad) {
    Ads().SetNoFill(AdFormat::Rewarded, true);  // no ad until the offer is waiting
    R().EnableRushButton();
    // Leaves the button time to appear before its state is read.
    Seconds(0.5);
    EXPECT_EQ(Button().rushState, RushState::Offered);
    EXPECT_FALSE(Button().videoIcon->ActiveSelf()) << "the first one is free";
    // The free rush starts even though no ad can load, and it uses up the free one for the offer
    // that follows.
    Button().OnRushButtonPressed();
    Seconds(61);
    // Called once and not again: the offer has to stay pending and appear by itself when an ad has
    // loaded.
    R().EnableRushButton();
    EXPECT_EQ(Button().rushState, RushState::NotOffered) << "no ad yet: the offer waits";
    Seconds(10);
    EXPECT_EQ(Button().rushState, RushState::NotOffered) << "however long";
    Ads().SetNoFill(AdFormat::Rewarded, false);
    Seconds(3);  // the wrapper's next try
    EXPECT_EQ(Button().rushState, RushState::Offered);
    EXPECT_TRUE(Button().videoIcon->ActiveSelf());
}

TEST_F(Rush, AShopWithFewerThanTwoAssistantsStartsWithTheButtonHidden) {
    EXPECT_EQ(Button().rushState, RushState::NotOffered);
    // Hidden here means scaled to zero, so the scale is compared and not the active flag.
    EXPECT_EQ(Button().transform().LocalScale(), Vector3(0.0f));
}

TEST_F(Rush, AssistantsGetTheReachOfTheirMagnetLevelBackWhenTheRushEnds) {
    AssistantUpdateManager& magnet = *Data().assistantUpdateManager;
    magnet.currentRadious = 5.0f;
    for (DeliveryBoyManager* boy : R().alldeliveryman) boy->SetMagnet(magnet.currentRadious);
    const float own = RushManager::ReachOf(*R().alldeliveryman[0]);
    ASSERT_GT(own, 0);
    // If the assistant's own reach already equalled the rush reach, the checks below could not
    // tell whether the rush changed anything.
    ASSERT_NE(own, RushManager::kReach);
    R().Rush(false);
    for (DeliveryBoyManager* boy : R().alldeliveryman)
        EXPECT_EQ(RushManager::ReachOf(*boy), RushManager::kReach);
    Seconds(30);
    // The end of the rush must work from the level held then: a radius remembered from the start
    // would restore 5 times reachScale instead of 5.5 times.
    magnet.currentRadious = 5.5f;  // a magnet step bought during the rush
    Seconds(31);
    EXPECT_FALSE(R().rush);
    for (DeliveryBoyManager* boy : R().alldeliveryman)
        EXPECT_FLOAT_EQ(RushManager::ReachOf(*boy), 5.5f * boy->reachScale);
}

TEST_F(Rush, ARushWithMoreThanFiveSecondsLeftCarriesOnWhenTheSceneStartsAgain) {
    struct Case {
        double ranFor;
        bool carriesOn;
    };
    // Of sixty seconds, 20 leave 40 and the rush carries on; 55.5 leave 4.5, below the limit of
    // five, and it is dropped.
    for (const Case c : {Case{20, true}, Case{55.5, false}}) {
        R().Rush(false);
        Seconds(c.ranFor);
        const float left = R().timer;
        SaveManager::Instance->SaveData();
        world.LoadSceneNow(1);
        Frames(2);
        EXPECT_EQ(R().rush, c.carriesOn) << c.ranFor;
        if (c.carriesOn) {
            EXPECT_NEAR(R().timer, left, 1.0f);
            EXPECT_EQ(MoneyTexture(), "goldcash");
            EXPECT_EQ(Button().rushState, RushState::Running);
        } else {
            EXPECT_EQ(MoneyTexture(), "cash");
        }
        // Outlasts whatever is left of a carried-over rush, so the next row starts with none
        // running.
        Seconds(61);
        EXPECT_FALSE(R().rush);
    }
}

TEST_F(Rush, OffersComeTwoMinutesAfterTwoAssistantsGoAwayUntakenAndReturn) {
    RushOfferControl& offers = *R().GetComponent<RushOfferControl>();
    // Longer than the two minutes an offer takes, so the missing assistants are what prevents it.
    Seconds(200);
    EXPECT_FALSE(R().Offered()) << "no assistants yet";
    Data().numOfAssitantUnlocked = 2;
    // The two minutes count from the moment the second assistant is there: no offer at 119 s, one
    // at 120.5 s.
    Seconds(119);
    EXPECT_FALSE(R().Offered());
    Seconds(1.5);
    EXPECT_TRUE(R().Offered());
    Seconds(45);
    EXPECT_FALSE(R().Offered()) << "untaken, it went away";
    // Counted from the check that found the offer gone, it is still absent after 179 s and back
    // after 180.5 s.
    Seconds(179);
    EXPECT_FALSE(R().Offered());
    Seconds(1.5);
    EXPECT_TRUE(R().Offered()) << "and came back";
    Button().OnRushButtonPressed();
    // The rush takes 60 of these seconds, so about one of the 300 to the next offer has already
    // passed.
    Seconds(61);
    EXPECT_NEAR(offers.SecondsToNextOffer(), 300 - 0.9, 1.0);
    Seconds(300);
    EXPECT_TRUE(R().Offered()) << "the next offer five minutes after the rush";
}

}  // namespace
}  // namespace sf
