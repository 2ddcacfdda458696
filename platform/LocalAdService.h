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

#include "platform/Handle.h"
#include "platform/Random.h"
#include "platform/ServiceSettings.h"
#include "platform/SlottedAdService.h"

namespace sf {

class World;

class LocalAdService : public SlottedAdService {
public:
    static constexpr double kCloseAfterSeconds = 2.0;
    static constexpr double kRewardSeconds = 5.0;
    static constexpr float kBannerHeight = 100.0f;  // of the 1280 canvas units of a portrait screen

    // Error codes of its own failure callbacks (the shared ones come from the base).
    static constexpr int kErrorNoFill = 204;

    LocalAdService(World& world, const ServiceSettings& settings);
    ~LocalAdService() override;

    void Initialise(std::string_view sdkKey) override;
    void Load(AdFormat format) override;
    void Show(AdFormat format, std::string_view placement) override;

    // The player's side (the screen's buttons call these).
    void Click() { PostClick(); }  // a tap on the full-screen ad
    void ClickBanner();            // a tap on the banner
    bool Close();                  // the close button; false while it may not be closed yet

    // What the screen shows.
    double ShownSeconds() const;   // real seconds the current full-screen ad has been up
    bool CanClose() const;         // its close button is there
    float RewardProgress() const;  // 0 … 1, rewarded only
    bool RewardEarned() const { return rewardSent_; }

protected:
    void Advance() override;
    bool Fills(AdFormat format) override;

private:
    double Now() const;
    void CoverGame(bool cover);
    void EnsureScreen();

    World& world_;
    ServiceSettings settings_;
    Random random_;  // its own, so ads never shift the game's random sequence
    bool starting_ = false;
    double startAt_ = 0;
    double shownAt_ = 0;
    bool rewardSent_ = false;
    bool covering_ = false;
    float coveredTimeScale_ = 1;
    ObjectId screen_;
};

}  // namespace sf
