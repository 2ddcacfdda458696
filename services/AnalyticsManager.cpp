/*
 * Builds named events from game actions and passes them to the analytics service. The public
 * senders fill a small parameter array and end in SendEvent, which checks that the service has
 * started and counts the event as sent or dropped. InitSDK, run when consent is verified, opens
 * that gate. Ad events take a detour through SendAdEvent, and the availability event asks
 * AdsManager for its result.
 */
#include "services/AnalyticsManager.h"

#include <string>

#include "core/KeyText.h"
#include "core/Keys.h"
#include "platform/Inspector.h"
#include "platform/Services.h"
#include "services/AdsManager.h"
#include "services/GDPRControl.h"

namespace sf {

// The consent event is the trigger for InitSDK here, so events sent before it are counted as
// dropped unless the service was started some other way.
void AnalyticsManager::OnEnable() {
    GDPRControl::OnGDPRVerified.Subscribe(this, [this] { InitSDK(); });
}

void AnalyticsManager::OnDisable() {
    GDPRControl::OnGDPRVerified.Unsubscribe(this);
}

// Flushes only on the way into a pause, when the game may not get another chance to send; resuming
// does nothing.
void AnalyticsManager::OnApplicationPause(bool paused) {
    if (paused) GetWorld().GetServices().Analytics().Flush();
}

void AnalyticsManager::OnApplicationQuit() {
    GetWorld().GetServices().Analytics().Flush();
}

// The analytics service goes first because SendEvent tests that name alone. The other two starts
// do not affect whether events pass.
void AnalyticsManager::InitSDK() {
    AnalyticsService& analytics = GetWorld().GetServices().Analytics();
    analytics.Start(kAnalyticsService);  // the analytics service's own start, after consent
    InitializeSocialSdk();
    analytics.Start("game_analytics");
}

// The first call starts "social" and then "social_activate"; a repeated call, after a second
// consent event for instance, sends only "social_activate".
void AnalyticsManager::InitializeSocialSdk() {
    AnalyticsService& analytics = GetWorld().GetServices().Analytics();
    if (socialInitialised_) {
        analytics.Start("social_activate");  // tells the social service the app was activated
        return;
    }
    analytics.Start("social");
    InitCallback();
}

// Called directly after the start, not by the service. Setting the flag here is what turns later
// calls into plain activations.
void AnalyticsManager::InitCallback() {
    socialInitialised_ = true;
    GetWorld().GetServices().Analytics().Start("social_activate");
}

void AnalyticsManager::OnHideGame(bool /*shown*/) {}

// Each call raises exactly one of the two counters. The span only views the caller's array, which
// for the senders below is a local one, so the data is good only for the length of the call.
void AnalyticsManager::SendEvent(std::string_view name, std::span<const AnalyticsParam> data) {
    AnalyticsService& analytics = GetWorld().GetServices().Analytics();
    if (!analytics.IsStarted(kAnalyticsService)) {
        ++droppedEvents;
        return;
    }
    ++sentEvents;
    analytics.LogEvent(name, data);
}

bool AnalyticsManager::IsInternetAvailable() const {
    return GetWorld().GetServices().GetDevice().IsInternetReachable();
}

// True on mobile data or a local network, false for any other state. It reads the device's
// reachability field, where IsInternetAvailable asks the device's own method.
bool AnalyticsManager::ConnectionValue() const {
    const Reachability r = GetWorld().GetServices().GetDevice().internetReachability;
    return r == Reachability::ViaCarrierData || r == Reachability::ViaLocalAreaNetwork;
}

// Adds the saved values of areas 1 to 3, using the key's default where nothing is saved: 4, 2 and
// 0 give 6. Areas are not checked for being opened, and nothing is added per area, unlike the
// count behind the cash reward.
int AnalyticsManager::SumOverAreas(const KeySpec& key) const {
    const SaveStore& saves = GetWorld().GetServices().Saves();
    int sum = 0;
    for (int area = 1; area <= 3; ++area) sum += saves.GetInt(KeyText(key, area), key.Int());
    return sum;
}

// Index 3 is sent as "tutorial_step_3".
void AnalyticsManager::SendTutorialComplete(int TutorialIndex) {
    const AnalyticsParam p[] = {{"step_name", "tutorial_step_" + std::to_string(TutorialIndex)}};
    SendEvent("tutorial", p);
}

void AnalyticsManager::SendShelfUnlock(int AreaIndex, ShelfType shelfType, int ShelfUnlockPrice) {
    // Read when the event is built: the purchase has been saved, so the first shelf is 1.
    const AnalyticsParam p[] = {{"shop_number", AreaIndex},
                                {"shelf_type", static_cast<int32_t>(shelfType)},
                                {"shelf_unlock_index", SumOverAreas(Keys::ShelvesBought)},
                                {"shelf_unlock_price", ShelfUnlockPrice}};
    SendEvent("shelf_unlock", p);
}

// The unlock index is the total over all three shops, not the position within AreaIndex. It
// includes the new assistant only if the unlock was saved before this call.
void AnalyticsManager::SendAssitantUnlock(int AreaIndex, ShelfType shelfType,
                                          int AssistantUnlockprice) {
    const AnalyticsParam p[] = {{"shop_number", AreaIndex},
                                {"shelf_type", static_cast<int32_t>(shelfType)},
                                {"assistant_unlock_index", SumOverAreas(Keys::AssistantsUnlocked)},
                                {"assistant_unlock_price", AssistantUnlockprice}};
    SendEvent("assitant_unlock", p);
}

// The assistant count covers all three shops, not just the one being unlocked.
void AnalyticsManager::SendShopUnlock(int AreaIndex) {
    const AnalyticsParam p[] = {{"shop_number", AreaIndex},
                                {"assistant_unlocked", SumOverAreas(Keys::AssistantsUnlocked)}};
    SendEvent("area_unlock", p);
}

// AdsManager calls this and is asked back for readiness, so the call must come before the ad is
// shown to describe the moment of the request. Types are matched by their text: a name that is
// neither interstitial nor rewarded keeps "not_mentioned", and without an AdsManager the two known
// types give "not_available".
void AnalyticsManager::SendVideoAdsAvailable(std::string_view _adType,
                                             std::string_view adPlacement) {
    // Decided now, from the ad type's name: whether such an ad could be shown at this moment.
    std::string_view result = "not_mentioned";
    AdsManager* ads = AdsManager::instance;
    if (_adType == AdTypeName(adType::interstitial))
        result = ads && ads->isInterstitialAvailable() ? "success" : "not_available";
    else if (_adType == AdTypeName(adType::rewarded))
        result = ads && ads->isRewardedAvailable() ? "success" : "not_available";
    SendAdEvent("video_ads_available", _adType, adPlacement, result);
}

void AnalyticsManager::SendVideoAdsStarted(std::string_view adType, std::string_view adPlacement,
                                           std::string_view adResult) {
    SendAdEvent("video_ads_started", adType, adPlacement, adResult);
}

void AnalyticsManager::SendVideoAdsWatch(std::string_view _adType, std::string_view adPlacement,
                                         std::string_view adResult) {
    SendAdEvent("video_ads_watch", _adType, adPlacement, adResult);
}

// The connection is read as the event is built, so it can differ between the events of one ad.
void AnalyticsManager::SendAdEvent(std::string_view name, std::string_view adType,
                                   std::string_view adPlacement, std::string_view result) {
    const AnalyticsParam p[] = {{"ad_type", adType},
                                {"placement", adPlacement},
                                {"result", result},
                                {"connection", ConnectionValue()}};
    SendEvent(name, p);
}

void AnalyticsManager::Inspect(Inspector& v) {
    v.Field("sentEvents", sentEvents);
    v.Field("droppedEvents", droppedEvents);
}

}  // namespace sf
