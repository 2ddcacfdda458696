// What the ad backends of our own share: one ad slot per format that loads until a due time
// on the backend's clock, the full-screen ad on screen, the consent flags, and the callbacks
// each step posts (queued, delivered from Pump on the main thread). A backend says what its
// clock is, whether a finished load found an ad, and what happens around a show.
#pragma once

#include <array>
#include <string>

#include "platform/Ads.h"

namespace sf {

class SlottedAdService : public AdService {
public:
    // Error codes of the failure callbacks that every backend shares.
    static constexpr int kErrorNotStarted = -1;
    static constexpr int kErrorNotReady = -3;  // shown without a loaded ad
    static constexpr int kErrorBusy = -4;      // shown while another ad is on screen

    bool IsInitialised() const override { return initialised_; }
    void SetHasUserConsent(bool consent) override { hasUserConsent_ = consent; }
    void SetIsAgeRestrictedUser(bool restricted) override { ageRestricted_ = restricted; }
    bool IsReady(AdFormat format) const override;
    void HideBanner() override { bannerShown_ = false; }

    bool IsShowing() const { return showing_; }
    AdFormat ShowingFormat() const { return showingFormat_; }
    const std::string& ShowingPlacement() const { return showingPlacement_; }
    bool IsBannerShown() const { return bannerShown_; }
    bool HasUserConsent() const { return hasUserConsent_; }
    bool IsAgeRestrictedUser() const { return ageRestricted_; }
    int LoadRequests(AdFormat format) const { return Slot(format).loadRequests; }
    int Shows(AdFormat format) const { return Slot(format).shows; }

protected:
    // `noFillError`: the code a load that found no ad fails with.
    explicit SlottedAdService(int noFillError) : noFillError_(noFillError) {}

    // False, with a line, for a value that is no format.
    static bool ValidFormat(AdFormat format);
    void PostFor(AdEventType type, AdFormat format, std::string placement = {}, int error = 0);
    // The service is up: Started with the consent-dialog state.
    void FinishStart(ConsentDialogState consentDialog);

    // A load asked for: fails at once before start-up; else the slot loads until `due` unless
    // it already holds or loads an ad (one per format). True when a load began.
    bool BeginLoad(AdFormat format, double due);
    // Every loading slot whose due time `now` has reached: Loaded, or LoadFailed (no fill).
    void FinishDueLoads(double now);
    void FinishLoad(AdFormat format);
    // Whether the load of `format` that just finished found an ad.
    virtual bool Fills(AdFormat format) = 0;

    // A show asked for: DisplayFailed when it cannot be (before start-up, nothing loaded,
    // another ad on screen, or `refusal` from the backend, which uses the ad up); a banner is
    // put up; a full-screen ad goes on screen with Displayed. True for the full-screen case.
    bool StartShow(AdFormat format, std::string_view placement, int refusal = 0);
    // The ad on screen: a tap (false when there is none) and its closing.
    bool PostClick();
    void EndShow();
    // A loaded ad of `format` is gone (expired, say) without a callback; false if none was.
    bool DropReady(AdFormat format);

private:
    enum class State : uint8_t { Empty, Loading, Ready };
    struct AdSlot {
        State state = State::Empty;
        double due = 0;
        int loadRequests = 0;
        int shows = 0;
    };
    AdSlot& Slot(AdFormat format) { return slots_[static_cast<size_t>(format)]; }
    const AdSlot& Slot(AdFormat format) const { return slots_[static_cast<size_t>(format)]; }

    const int noFillError_;
    std::array<AdSlot, static_cast<size_t>(AdFormat::Count)> slots_{};
    bool initialised_ = false;
    bool hasUserConsent_ = false;
    bool ageRestricted_ = false;
    bool showing_ = false;
    AdFormat showingFormat_ = AdFormat::Interstitial;
    std::string showingPlacement_;
    bool bannerShown_ = false;
};

}  // namespace sf
