// AdsManager: the only component that talks to the ad service. It starts the service, loads
// one banner, one interstitial and one rewarded ad once consent is settled, shows an
// interstitial at the end of each countdown, shows rewarded ads on request for a placement
// and pays that placement's reward (never the caller's), and reports every request, start and
// outcome as analytics events. One instance lives for the run; everything on the main thread.
#pragma once

#include <string>

#include "core/Enums.h"
#include "core/Singleton.h"
#include "platform/Ads.h"
#include "platform/Event.h"
#include "platform/Handle.h"
#include "platform/Scene.h"

namespace sf {

class AdsManager : public Singleton<AdsManager> {
public:
    bool ShowMediationDebugger = false;  // the local service has no debugger screen; logged
    adPlacements currentAdPlacement = adPlacements::ad_on_door;
    adStatus currentAdStatus = adStatus::start;
    float InterstitialDelay = 60;  // seconds between interstitials
    Prefab ExplodeCashTemplate;    // the cash burst copied for a cash reward
    bool bannerAdLoaded = false;
    bool bannerAdShown = false;
    bool displayingAds = false;  // an interstitial or rewarded ad is on screen (or starting)

    // The rush hour's reward, GiveRush of the rush manager, which comes later: it subscribes.
    Event<> rushHourReward;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;  // InitAdSdk

    bool isInterstitialAvailable() const;
    bool isRewardedAvailable() const;
    void ShowInterstitial(adPlacements placement);
    void InterstitailAdsNotAvailable(adPlacements placement);
    // `target`: where the asking button is, the start of a cash reward's burst.
    void ShowRewardedVideo(adPlacements placement, GameObject* target);
    void rewardedVideoNotAvailable(adPlacements placement);
    void GiveCashReward();
    // 50 × S, at least 100: S counts the shelves bought, plus one, in every opened shop.
    static int CashRewardAmount(World& world);

    void LoadBanner();
    void ShowBanner();
    void RemoveBannerAd();
    void LoadRewardedVideo();
    void OnGDPRVerifiedEvent();

    bool AdSdkStarted() const { return AdSdkInitialized; }
    int InterstitialRetryAttempt() const { return intrestitialRetryAttempt; }
    bool CollectedReward() const { return collectedRewardedVideoReward; }
    const std::string& BannerAdUnitId() const { return bannerAdUnitId; }

    void Inspect(Inspector& v) override;

private:
    void InitAdSdk();
    void LoadAds();
    void LoadInterstitials();
    // Reports the request and, if an ad of that kind is ready, puts it on screen.
    void ShowFullScreen(adType kind, adPlacements placement);
    void NotAvailable(adType kind, adPlacements placement);
    void OnAdEvent(const AdEvent& e);
    void OnFullScreenEvent(adType kind, const AdEvent& e);
    void Outcome(adType kind, adStatus status);
    void Hidden(adType kind);
    void Load(adType kind);
    void RetryLoad(adType kind);  // after a failed load, once its wait is over
    void GiveReward();            // the reward of the placement shown
    void ReleaseJoystick();
    void CollectGarbage();

    std::string AdSdkKey;
    int intrestitialRetryAttempt = 0;
    std::string bannerAdUnitId_Google, interstitialAdUnitId_Google, rewardedAdUnitId_Google;
    std::string bannerAdUnitId, interstitialAdUnitId, rewardedAdUnitId;
    bool AdSdkInitialized = false;
    bool collectedRewardedVideoReward = false;
    Handle<GameObject> MoneySpawnTarget;
    bool consentVerified_ = false;
};

}  // namespace sf
