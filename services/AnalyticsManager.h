// AnalyticsManager: the game's one sender of analytics events. Once consent is settled it
// starts the outside analytics services; each game event becomes a named event with a few
// parameters, handed to the analytics service. Before the analytics service has started
// (before consent) an event is dropped: there is no queue of the game's own. One instance
// lives for the whole run; it asks the service to send what it holds on pause and quit.
#pragma once

#include <string>

#include "core/Enums.h"
#include "core/Singleton.h"
#include "platform/Analytics.h"

namespace sf {

class DataManager;
struct KeySpec;

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    DataManager* dataManager = nullptr;  // not used by the sending

    // The name the analytics service is started under; events need it started.
    static constexpr std::string_view kAnalyticsService = "analytics";

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Consent settled: start the social and game-analytics services (and the analytics one).
    void InitSDK();
    // Hands one event to the analytics service, or drops it when that has not started.
    void SendEvent(std::string_view name, std::span<const AnalyticsParam> data);

    void SendTutorialComplete(int TutorialIndex);
    void SendShelfUnlock(int AreaIndex, ShelfType shelfType, int ShelfUnlockPrice);
    void SendAssitantUnlock(int AreaIndex, ShelfType shelfType, int AssistantUnlockprice);
    void SendShopUnlock(int AreaIndex);
    void SendVideoAdsAvailable(std::string_view _adType, std::string_view adPlacement);
    void SendVideoAdsStarted(std::string_view adType, std::string_view adPlacement,
                             std::string_view adResult);
    void SendVideoAdsWatch(std::string_view _adType, std::string_view adPlacement,
                           std::string_view adResult);
    bool IsInternetAvailable() const;

    int sentEvents = 0;     // handed to the service
    int droppedEvents = 0;  // sent before the service started

    void Inspect(Inspector& v) override;

private:
    void InitializeSocialSdk();
    void InitCallback();
    void OnHideGame(bool shown);
    bool ConnectionValue() const;
    // The four parameters every "video_ads_…" event carries.
    void SendAdEvent(std::string_view name, std::string_view adType, std::string_view adPlacement,
                     std::string_view result);
    int SumOverAreas(const KeySpec& key) const;

    bool socialInitialised_ = false;
};

}  // namespace sf
