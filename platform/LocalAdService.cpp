// The local ad service: timers on the world's real clock, answers as queued callbacks.
#include "platform/LocalAdService.h"

#include <algorithm>
#include <utility>

#include "platform/HouseAdScreen.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace sf {

// The fixed seed gives the same run of random values every time, so fills repeat for the same
// sequence of loads.
LocalAdService::LocalAdService(World& world, const ServiceSettings& settings)
    : SlottedAdService(kErrorNoFill), world_(world), settings_(settings), random_(0x5eed0adu) {}

LocalAdService::~LocalAdService() = default;

double LocalAdService::Now() const {
    // Pump runs before the frame's clock reading is published: count this frame in.
    return world_.time.unscaledTime + world_.time.unscaledDeltaTime;
}

// A second call while starting or started does nothing. With a delay of 0.5 s at time 10, the
// first Advance at 10.5 or later finishes the start. A negative delay leaves starting_ false,
// though the screen exists.
void LocalAdService::Initialise(std::string_view sdkKey) {
    if (IsInitialised() || starting_) return;
    if (sdkKey.empty()) LogLine("ads", "starting without an SDK key");
    EnsureScreen();
    if (settings_.startDelaySeconds < 0) return;  // a service that never answers
    starting_ = true;
    startAt_ = Now() + settings_.startDelaySeconds;
}

void LocalAdService::Load(AdFormat format) {
    if (ValidFormat(format)) BeginLoad(format, Now() + settings_.loadDelaySeconds);
}

bool LocalAdService::Fills(AdFormat) {
    // Value() is 0 … 1 inclusive: a fill rate of 1 always fills, 0 never.
    return settings_.fillRate > 0 && random_.Value() <= settings_.fillRate;
}

// Nothing is covered when StartShow refuses. rewardSent_ is reset here and not in Close, so
// RewardEarned still answers after the ad has closed.
void LocalAdService::Show(AdFormat format, std::string_view placement) {
    if (!StartShow(format, placement)) return;
    shownAt_ = Now();
    rewardSent_ = false;
    CoverGame(true);
}

double LocalAdService::ShownSeconds() const {
    return IsShowing() ? std::max(0.0, Now() - shownAt_) : 0.0;
}

// A rewarded ad may be closed at once, giving up the reward; an interstitial must first have been
// up for kCloseAfterSeconds.
bool LocalAdService::CanClose() const {
    if (!IsShowing()) return false;
    return ShowingFormat() == AdFormat::Rewarded || ShownSeconds() >= kCloseAfterSeconds;
}

float LocalAdService::RewardProgress() const {
    if (!IsShowing() || ShowingFormat() != AdFormat::Rewarded) return 0;
    // 2.5 s of the 5 s gives 0.5; the bar then stays at 1 until the ad closes.
    return static_cast<float>(std::min(1.0, ShownSeconds() / kRewardSeconds));
}

void LocalAdService::ClickBanner() {
    if (IsBannerShown()) PostFor(AdEventType::Clicked, AdFormat::Banner);
}

bool LocalAdService::Close() {
    if (!CanClose()) return false;
    // The game's time scale and sound are restored before the show is ended.
    CoverGame(false);
    EndShow();
    return true;
}

void LocalAdService::Advance() {
    const double now = Now();
    if (starting_ && now >= startAt_) {
        starting_ = false;
        FinishStart(settings_.consentDialog);
    }
    FinishDueLoads(now);
    // rewardSent_ keeps the reward to one per show, however many frames the ad stays up after the
    // bar is full.
    if (IsShowing() && ShowingFormat() == AdFormat::Rewarded && !rewardSent_ &&
        ShownSeconds() >= kRewardSeconds) {
        rewardSent_ = true;
        PostFor(AdEventType::RewardReceived, AdFormat::Rewarded, ShowingPlacement());
    }
}

void LocalAdService::CoverGame(bool cover) {
    // Covering twice would save the scale of 0 as the game's own, and uncovering would then leave
    // the game standing still.
    if (cover == covering_) return;
    covering_ = cover;
    AudioOutput& audio = world_.GetServices().Audio();
    if (cover) {
        coveredTimeScale_ = world_.time.timeScale;
        world_.time.timeScale = 0;
        audio.SetMuted(true);
    } else {
        world_.time.timeScale = coveredTimeScale_;
        audio.SetMuted(false);
    }
}

void LocalAdService::EnsureScreen() {
    // The screen is held by id, so one that has been destroyed reads as dead here instead of
    // leaving a dangling pointer.
    if (world_.Registry().IsAlive(screen_)) return;
    GameObject* go = world_.PersistentScene().CreateObject("HouseAds");
    go->AddComponent<HouseAdScreen>();
    screen_ = go->Id();
}

}  // namespace sf
