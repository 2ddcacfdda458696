// An ad service run by a script instead of a network: it starts, loads after a number of
// frames (Pump calls) or fails by setting, and shows "ads" that a test or shop-sim clicks
// and closes. Every outcome is a queued callback, as from a real service.
#pragma once

#include <array>
#include <string>

#include "platform/Ads.h"

namespace sf {

class ScriptedAdService : public AdService {
public:
    // Error codes carried by the failure callbacks.
    static constexpr int kErrorNotStarted = -1;
    static constexpr int kErrorNoFill = -2;    // a load failed by setting
    static constexpr int kErrorNotReady = -3;  // shown without a loaded ad
    static constexpr int kErrorBusy = -4;      // shown while another ad is on screen
    static constexpr int kErrorScripted = -5;  // a display failed by setting

    // The script; changes apply to calls made after them.
    int startFrames = 1;        // pumps from Initialise to Started
    int loadFrames = 30;        // pumps from Load to Loaded or LoadFailed
    bool failDisplays = false;  // every show fails to display
    int closeAfterFrames = 0;   // 0: a shown ad stays until Close(); else it closes itself
                                // after that many pumps, a rewarded one with its reward
    ConsentDialogState consentDialog = ConsentDialogState::DoesNotApply;
    void SetFailLoads(AdFormat format, bool fail);
    // Sets whether loads of `format` fail; with `fail`, a loaded ad is also dropped and a new
    // load asked for, so the format has no ad until the setting is lifted (and the game's
    // next try succeeds).
    void SetNoFill(AdFormat format, bool fail);

    void Initialise(std::string_view sdkKey) override;
    bool IsInitialised() const override { return initialised_; }
    void SetHasUserConsent(bool consent) override { hasUserConsent_ = consent; }
    void SetIsAgeRestrictedUser(bool restricted) override { ageRestricted_ = restricted; }
    void Load(AdFormat format) override;
    bool IsReady(AdFormat format) const override;
    void Show(AdFormat format, std::string_view placement) override;
    void HideBanner() override { bannerShown_ = false; }

    // The player's side of the ad on screen.
    void Click();
    void Close(bool earnedReward = true);

    // What happened, for tests.
    bool IsShowing() const { return showing_; }
    AdFormat ShowingFormat() const { return showingFormat_; }
    const std::string& ShowingPlacement() const { return showingPlacement_; }
    bool IsBannerShown() const { return bannerShown_; }
    bool HasUserConsent() const { return hasUserConsent_; }
    bool IsAgeRestrictedUser() const { return ageRestricted_; }
    int LoadRequests(AdFormat format) const { return Slot(format).loadRequests; }
    int Shows(AdFormat format) const { return Slot(format).shows; }

protected:
    void Advance() override;

private:
    enum class State : uint8_t { Empty, Loading, Ready };
    struct AdSlot {
        State state = State::Empty;
        int framesLeft = 0;
        bool failLoads = false;
        int loadRequests = 0;
        int shows = 0;
    };
    static bool Valid(AdFormat format);
    AdSlot& Slot(AdFormat format) { return slots_[static_cast<size_t>(format)]; }
    const AdSlot& Slot(AdFormat format) const { return slots_[static_cast<size_t>(format)]; }
    void FinishStart();
    void FinishLoad(AdFormat format);
    void PostFor(AdEventType type, AdFormat format, std::string placement = {}, int error = 0);

    std::array<AdSlot, static_cast<size_t>(AdFormat::Count)> slots_{};
    int startFramesLeft_ = -1;  // -1: not asked to start
    bool initialised_ = false;
    bool hasUserConsent_ = false;
    bool ageRestricted_ = false;
    bool showing_ = false;
    AdFormat showingFormat_ = AdFormat::Interstitial;
    std::string showingPlacement_;
    int showFramesLeft_ = 0;
    bool bannerShown_ = false;
};

}  // namespace sf
