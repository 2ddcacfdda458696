// The ad mediation service as the game's ad wrapper uses it: start-up with a consent-dialog
// state, then load, test and show interstitial, rewarded and banner ads by placement. Every
// outcome comes back as a callback delivered on the main thread from Pump(), never from
// inside the call that caused it, as the wrapper expects of a real SDK.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Event.h"

namespace sf {

enum class AdFormat : uint8_t { Interstitial, Rewarded, Banner, Count };

enum class AdEventType : uint8_t {
    Started,  // the service is up; carries the consent-dialog state
    Loaded,
    LoadFailed,
    Displayed,
    DisplayFailed,
    Clicked,
    Hidden,          // a shown interstitial or rewarded ad was closed
    RewardReceived,  // rewarded only, before its Hidden
};

enum class ConsentDialogState : uint8_t { Unknown, Applies, DoesNotApply };

struct AdEvent {
    AdEventType type = AdEventType::Loaded;
    AdFormat format = AdFormat::Interstitial;  // not meaningful for Started
    std::string placement;                     // the placement of a show; empty for loads
    int errorCode = 0;                         // failures only
    ConsentDialogState consentDialog = ConsentDialogState::Unknown;  // Started only
};

const char* AdFormatName(AdFormat format);  // "interstitial", "rewarded", "banner"

class AdService {
public:
    AdService() {
        callbacks.Reserve(64);  // every rewarded button listens while shown
        // A show posts a few events between two pumps.
        queue_.reserve(16);
        delivering_.reserve(16);
    }
    virtual ~AdService() = default;

    // Start-up and consent.
    virtual void Initialise(std::string_view sdkKey) = 0;  // a Started callback follows
    virtual bool IsInitialised() const = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;

    // Ads.
    virtual void Load(AdFormat format) = 0;  // Loaded or LoadFailed follows
    virtual bool IsReady(AdFormat format) const = 0;
    virtual void Show(AdFormat format,
                      std::string_view placement) = 0;  // Displayed or DisplayFailed
    virtual void HideBanner() = 0;

    // Subscribers get every callback; the frame loop calls Pump once a frame.
    Event<const AdEvent&> callbacks;
    void Pump();

protected:
    void Post(AdEvent event);  // safe from any thread: a real SDK calls back from its own
    virtual void Advance() {}  // once per Pump before delivery, for scripted delays

private:
    std::mutex mutex_;
    std::vector<AdEvent> queue_;
    std::vector<AdEvent> delivering_;
};

}  // namespace sf
