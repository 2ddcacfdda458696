// The ad service that ships: the game's own "house ads", served on the device and drawn by
// our renderer as a screen of the interface (HouseAdScreen), in the window and the page
// alike. It behaves as an ad network does: it starts some time after it is asked to and
// reports a consent-dialog state, a load takes time and finds no ad at the fill rate's odds,
// and every answer comes back as a callback on the main thread (from Pump).
//
//   interstitial  a full-screen card; its close button appears after kCloseAfterSeconds
//   rewarded      a full-screen card with a kRewardSeconds progress bar; the reward arrives
//                 when the bar is full, and closing earlier gives nothing
//   banner        a strip along the bottom of the screen, kBannerHeight canvas units high
//
// A tap on an ad's card or on the banner is reported as a click. While a full-screen ad is
// up the game stands still (time scale 0) and no sound starts, as on a phone the ad covers.
// Times are the world's real time, so tests and shop-sim run it on simulated time.
#pragma once

#include <array>
#include <string>

#include "platform/Ads.h"
#include "platform/Handle.h"
#include "platform/Random.h"
#include "platform/ServiceSettings.h"

namespace sf {

class World;

class LocalAdService : public AdService {
public:
    static constexpr double kCloseAfterSeconds = 2.0;
    static constexpr double kRewardSeconds = 5.0;
    static constexpr float kBannerHeight = 100.0f;  // of the 1280 canvas units of a portrait screen

    // Error codes of the failure callbacks.
    static constexpr int kErrorNotStarted = -1;
    static constexpr int kErrorNoFill = 204;
    static constexpr int kErrorNotReady = -3;
    static constexpr int kErrorBusy = -4;

    LocalAdService(World& world, const ServiceSettings& settings);
    ~LocalAdService() override;

    void Initialise(std::string_view sdkKey) override;
    bool IsInitialised() const override { return initialised_; }
    void SetHasUserConsent(bool consent) override { hasUserConsent_ = consent; }
    void SetIsAgeRestrictedUser(bool restricted) override { ageRestricted_ = restricted; }
    void Load(AdFormat format) override;
    bool IsReady(AdFormat format) const override;
    void Show(AdFormat format, std::string_view placement) override;
    void HideBanner() override { bannerShown_ = false; }

    // The player's side (the screen's buttons call these).
    void Click();        // a tap on the full-screen ad
    void ClickBanner();  // a tap on the banner
    bool Close();        // the close button; false while it may not be closed yet

    // What the screen shows.
    bool IsShowing() const { return showing_; }
    AdFormat ShowingFormat() const { return showingFormat_; }
    const std::string& ShowingPlacement() const { return showingPlacement_; }
    double ShownSeconds() const;   // real seconds the current full-screen ad has been up
    bool CanClose() const;         // its close button is there
    float RewardProgress() const;  // 0 … 1, rewarded only
    bool RewardEarned() const { return rewardSent_; }
    bool IsBannerShown() const { return bannerShown_; }
    bool HasUserConsent() const { return hasUserConsent_; }
    bool IsAgeRestrictedUser() const { return ageRestricted_; }
    int Shown(AdFormat format) const { return slots_[Index(format)].shows; }

protected:
    void Advance() override;

private:
    enum class State : uint8_t { Empty, Loading, Ready };
    struct Slot {
        State state = State::Empty;
        double readyAt = 0;
        int shows = 0;
    };
    static size_t Index(AdFormat f) { return static_cast<size_t>(f); }
    double Now() const;
    void PostFor(AdEventType type, AdFormat format, std::string placement = {}, int error = 0);
    void CoverGame(bool cover);
    void EnsureScreen();

    World& world_;
    ServiceSettings settings_;
    Random random_;  // its own, so ads never shift the game's random sequence
    std::array<Slot, static_cast<size_t>(AdFormat::Count)> slots_{};
    bool starting_ = false;
    double startAt_ = 0;
    bool initialised_ = false;
    bool hasUserConsent_ = false;
    bool ageRestricted_ = false;
    bool showing_ = false;
    AdFormat showingFormat_ = AdFormat::Interstitial;
    std::string showingPlacement_;
    double shownAt_ = 0;
    bool rewardSent_ = false;
    bool bannerShown_ = false;
    bool covering_ = false;
    float coveredTimeScale_ = 1;
    ObjectId screen_;
};

}  // namespace sf
