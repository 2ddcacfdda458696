/*
 * Turns show requests and the ad service's events into loads, shows, rewards and analytics
 * reports. Start initialises the service, and settled consent asks for the first loads. After that
 * the service answers through OnAdEvent, which sorts events by format. A full-screen show records
 * its placement and status first, because the later click, close and reward events don't bring the
 * placement with them and are interpreted from those two fields. Closing an ad or failing to
 * display one requests the next load, so a replacement is already on its way.
 */
#include "services/AdsManager.h"

#include <algorithm>

#include "core/AreaLoader.h"
#include "core/Keys.h"
#include "money/CashManager.h"
#include "money/ExplodeCash.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "player/JoyStickController.h"
#include "progression/LevelUpBonusPanelControl.h"
#include "services/AdCanvasControl.h"
#include "services/AnalyticsManager.h"
#include "services/AttributionManager.h"
#include "services/GDPRControl.h"
#include "services/TimerManager.h"

namespace sf {

namespace {

// The wait before a rewarded reload is fixed: failures in a row do not lengthen it, unlike the
// interstitial's.
constexpr float kRewardedRetrySeconds = 2;
// Caps the exponent, not the attempt counter, so the shift in RetryLoad stays small however many
// failures pile up.
constexpr int kLongestBackOffPower = 6;  // 64 s

AdService& Ads(const Component& c) {
    return c.GetWorld().GetServices().Ads();
}

}  // namespace

// Both subscriptions are keyed by this component, and OnDisable removes them by the same key. The
// lambdas hold a raw pointer to it, so they must not outlive it. The ad callbacks have to be
// connected before InitAdSdk runs, or the Started event could be missed.
void AdsManager::OnEnable() {
    GDPRControl::OnGDPRVerified.Subscribe(this, [this] { OnGDPRVerifiedEvent(); });
    Ads(*this).callbacks.Subscribe(this, [this](const AdEvent& e) { OnAdEvent(e); });
}

void AdsManager::OnDisable() {
    GDPRControl::OnGDPRVerified.Unsubscribe(this);
    Ads(*this).callbacks.Unsubscribe(this);
}

void AdsManager::Start() {
    InitAdSdk();
}

// Copies the settings into the members, then starts the service. Only the key is handed over here;
// the later Load and Show calls name a format, not an ad unit id.
void AdsManager::InitAdSdk() {
    const ServiceSettings& settings = GetWorld().GetServices().Settings();
    AdSdkKey = settings.sdkKey;
    bannerAdUnitId_Google = settings.bannerAdUnitId;
    interstitialAdUnitId_Google = settings.interstitialAdUnitId;
    rewardedAdUnitId_Google = settings.rewardedAdUnitId;
    bannerAdUnitId = bannerAdUnitId_Google;
    interstitialAdUnitId = interstitialAdUnitId_Google;
    rewardedAdUnitId = rewardedAdUnitId_Google;
    AdService& ads = Ads(*this);
    // Set ahead of Initialise so that the service already has the flag when it starts.
    ads.SetIsAgeRestrictedUser(false);
    ads.Initialise(AdSdkKey);  // the started callback arrives through OnAdEvent
}

bool AdsManager::isInterstitialAvailable() const {
    return Ads(*this).IsReady(AdFormat::Interstitial);
}

// Stricter than the interstitial check: a rewarded ad also needs the Started event to have
// arrived.
bool AdsManager::isRewardedAvailable() const {
    return AdSdkInitialized && Ads(*this).IsReady(AdFormat::Rewarded);
}

// The flag is kept because consent may come before the service has started. OnAdEvent reads it on
// Started to decide whether the banner must be requested again.
void AdsManager::OnGDPRVerifiedEvent() {
    consentVerified_ = true;
    if (AttributionManager::instance) AttributionManager::instance->InitAttribution();
    LoadAds();
}

void AdsManager::LoadAds() {
    LoadBanner();
    LoadInterstitials();
    LoadRewardedVideo();
}

void AdsManager::LoadBanner() {
    // Bottom centre, adaptive, on opaque black: the local service's banner is all of that.
    Ads(*this).Load(AdFormat::Banner);
}

// bannerAdShown stays true once set, and RemoveBannerAd does not clear it: it says that a show was
// requested at some time, not that the banner is visible now.
void AdsManager::ShowBanner() {
    Ads(*this).Show(AdFormat::Banner, "banner");
    bannerAdShown = true;
}

void AdsManager::RemoveBannerAd() {
    Ads(*this).HideBanner();
}

void AdsManager::LoadInterstitials() {
    Ads(*this).Load(AdFormat::Interstitial);
}

void AdsManager::LoadRewardedVideo() {
    Ads(*this).Load(AdFormat::Rewarded);
}

void AdsManager::CollectGarbage() {
    // The ad is about to take memory of its own: give back what the game has freed.
    GetWorld().GetServices().GetDevice().ReleaseFreeMemory();
}

void AdsManager::ReleaseJoystick() {
    if (JoyStickController::Instance) JoyStickController::Instance->Release();
}

// The order matters: placement and status are stored before anything can fail or call back, the
// request is reported whether or not an ad is ready, and the costly preparation comes only after
// the readiness check. When no ad is ready the method ends there, with no started event and
// displayingAds unchanged.
void AdsManager::ShowFullScreen(adType kind, adPlacements placement) {
    currentAdPlacement = placement;
    // The start status means that no outcome has been reported yet. Clicked and Hidden both test
    // for it, so one show reports at most one outcome.
    currentAdStatus = adStatus::start;
    const std::string_view name = AdTypeName(kind);
    const std::string_view where = AdPlacementName(placement);
    if (AnalyticsManager::instance) AnalyticsManager::instance->SendVideoAdsAvailable(name, where);
    const bool interstitial = kind == adType::interstitial;
    if (!(interstitial ? isInterstitialAvailable() : isRewardedAvailable())) return;
    CollectGarbage();
    ReleaseJoystick();
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->SendVideoAdsStarted(name, where, AdStatusName(adStatus::start));
    Ads(*this).Show(interstitial ? AdFormat::Interstitial : AdFormat::Rewarded, where);
    displayingAds = true;
}

// Reports a request without trying to show anything. The result is still worked out by
// SendVideoAdsAvailable at that moment, not assumed to be negative. The status is left alone, but
// the placement is replaced.
void AdsManager::NotAvailable(adType kind, adPlacements placement) {
    currentAdPlacement = placement;
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->SendVideoAdsAvailable(AdTypeName(kind),
                                                          AdPlacementName(placement));
}

void AdsManager::ShowInterstitial(adPlacements placement) {
    ShowFullScreen(adType::interstitial, placement);
}

void AdsManager::InterstitailAdsNotAvailable(adPlacements placement) {
    NotAvailable(adType::interstitial, placement);
}

// The target and the cleared flag must be in place before the show, since the reward event reads
// one and sets the other. The target is held through a Handle and looked up again only when the
// reward is paid.
void AdsManager::ShowRewardedVideo(adPlacements placement, GameObject* target) {
    MoneySpawnTarget = target;
    collectedRewardedVideoReward = false;
    // A countdown in progress is abandoned; the interval stays spent until an ad closes.
    if (AdCanvasControl::Instance) AdCanvasControl::Instance->DisablePanel();
    ShowFullScreen(adType::rewarded, placement);
}

void AdsManager::rewardedVideoNotAvailable(adPlacements placement) {
    NotAvailable(adType::rewarded, placement);
}

// Example: 3 shelves bought in shop 1 count as 4, and 2 bought in an opened shop 2 count as 3;
// with shop 3 closed, S is 7 and the reward 350. With S at 1 the product is 50, which the minimum
// raises to 100.
int AdsManager::CashRewardAmount(World& world) {
    const SaveStore& saves = world.GetServices().Saves();
    const PrefStore& prefs = world.GetServices().Prefs();
    const KeySpec& bought = Keys::ShelvesBought;
    // Shop 1 is counted without an opened check. For shops 2 and 3 the opened mark comes from the
    // preferences, while the shelf counts come from the save store.
    int shelves = saves.GetInt(bought.For(1), bought.Int()) + 1;
    for (int area = 2; area <= 3; ++area)
        if (prefs.GetInt(Keys::AreaOpened.For(area)) == 1)
            shelves += saves.GetInt(bought.For(area), bought.Int()) + 1;
    return std::max(100, 50 * shelves);
}

// The burst is only for show: the money is added once at the end, even if no burst could be made.
void AdsManager::GiveCashReward() {
    CashManager* wallet = CashManager::instance;
    if (!wallet) return;  // no shop on screen: nothing to pay into
    World& world = GetWorld();
    // A template with neither a name nor a build function counts as not set, and the burst is
    // skipped.
    if (!ExplodeCashTemplate.name.empty() || ExplodeCashTemplate.build) {
        GameObject* burst = world.Instantiate(ExplodeCashTemplate, wallet->gameObject);
        if (auto* cash = burst->GetComponent<ExplodeCash>()) {
            // With no target, or one that no longer resolves, the burst starts from the wallet
            // itself.
            GameObject* from = MoneySpawnTarget.Get();
            cash->InitiateExplode(&wallet->transform(), {200, 100}, &wallet->transform(),
                                  from ? &from->transform : &wallet->transform(), 8);
        }
    }
    wallet->UpdateMoney(CashRewardAmount(world));
}

// Started belongs to no format, so it is handled and returned from before the format is looked at.
void AdsManager::OnAdEvent(const AdEvent& e) {
    if (e.type == AdEventType::Started) {
        if (ShowMediationDebugger) LogLine("ads", "the local ad service has no debugger screen");
        AdSdkInitialized = true;
        // Consent was settled without the service (it answered after the wait ran out): its
        // loads failed, and a failed banner is never retried, so ask for it again now.
        if (consentVerified_ && !bannerAdLoaded) LoadBanner();
        return;
    }
    switch (e.format) {
        case AdFormat::Banner:
            if (e.type == AdEventType::Loaded) {
                bannerAdLoaded = true;
                // A banner that loads while the area is still loading is only marked as loaded;
                // this handler does not show it later, so that takes a separate ShowBanner call.
                if (AreaLoader::instance && AreaLoader::instance->loadingCompleted) ShowBanner();
            }
            break;
        case AdFormat::Interstitial:
            OnFullScreenEvent(adType::interstitial, e);
            break;
        case AdFormat::Rewarded:
            OnFullScreenEvent(adType::rewarded, e);
            break;
        case AdFormat::Count:
            break;
    }
}

// Reports against the placement of the latest request, so it relies on ShowFullScreen having
// stored it.
void AdsManager::Outcome(adType kind, adStatus status) {
    currentAdStatus = status;
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->SendVideoAdsWatch(
            AdTypeName(kind), AdPlacementName(currentAdPlacement), AdStatusName(status));
}

// An ad that was clicked has already left the start status, so closing it adds no watched outcome.
// The timer is reset here, for both kinds, so that the interval runs from the ad's closing and not
// from its start.
void AdsManager::Hidden(adType kind) {
    if (currentAdStatus == adStatus::start) Outcome(kind, adStatus::watched);
    if (TimerManager::instance) TimerManager::instance->ResetTimer();
    Load(kind);
    displayingAds = false;
}

void AdsManager::Load(adType kind) {
    if (kind == adType::interstitial)
        LoadInterstitials();
    else
        LoadRewardedVideo();
}

void AdsManager::RetryLoad(adType kind) {
    float seconds = kRewardedRetrySeconds;
    if (kind == adType::interstitial) {
        // Back off: 2, 4, 8, 16, 32, 64 s, then 64 s for every further failure.
        ++intrestitialRetryAttempt;
        // The counter is raised before use, so the first failure gives 1 << 1 = 2 s; the seventh
        // gives min(6, 7) = 6, which is 64 s.
        seconds = static_cast<float>(1 << std::min(kLongestBackOffPower, intrestitialRetryAttempt));
    }
    // The link ties the delayed call to this component, whose raw pointer the lambda holds.
    GetWorld().Tweens().DelayedCall(seconds, [this, kind] { Load(kind); }).SetLink(this);
}

void AdsManager::OnFullScreenEvent(adType kind, const AdEvent& e) {
    switch (e.type) {
        case AdEventType::Loaded:
            // A successful load ends the back-off: the next failure waits 2 s again.
            if (kind == adType::interstitial) intrestitialRetryAttempt = 0;
            break;
        case AdEventType::LoadFailed:
            RetryLoad(kind);
            displayingAds = false;
            break;
        case AdEventType::DisplayFailed:
            // A failed display asks for a new ad at once, without the retry wait, and reports no
            // outcome.
            Load(kind);
            displayingAds = false;
            break;
        case AdEventType::Clicked:
            if (currentAdStatus == adStatus::start) Outcome(kind, adStatus::clicked);
            break;
        case AdEventType::Hidden:
            Hidden(kind);
            break;
        case AdEventType::RewardReceived:
            // A reward event for an interstitial is ignored, as only rewarded ads pay.
            if (kind == adType::rewarded) GiveReward();
            break;
        default:
            break;
    }
}

// Runs on the reward event, which is separate from Hidden: closing an ad pays nothing by itself.
// Placements without a case set the flag but pay nothing.
void AdsManager::GiveReward() {
    collectedRewardedVideoReward = true;
    displayingAds = false;
    // The reward belongs to the placement, never to whoever asked.
    switch (currentAdPlacement) {
        case adPlacements::cash_reward:
            GiveCashReward();
            break;
        case adPlacements::cash_multiplier:
            if (LevelUpBonusPanelControl::Instance)
                LevelUpBonusPanelControl::Instance->GiveClaim2X();
            break;
        case adPlacements::rush_hour:
            // Paying is left to the event's subscribers; this class knows nothing of the reward
            // itself.
            rushHourReward.Invoke();
            break;
        default:
            break;
    }
}

void AdsManager::Inspect(Inspector& v) {
    v.Field("InterstitialDelay", InterstitialDelay);
    v.Field("bannerAdLoaded", bannerAdLoaded);
    v.Field("bannerAdShown", bannerAdShown);
    v.Field("displayingAds", displayingAds);
    v.Field("AdSdkInitialized", AdSdkInitialized);
    v.Field("intrestitialRetryAttempt", intrestitialRetryAttempt);
}

}  // namespace sf
