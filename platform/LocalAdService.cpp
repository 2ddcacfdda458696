// The local ad service: timers on the world's real clock, answers as queued callbacks.
#include "platform/LocalAdService.h"

#include <algorithm>
#include <utility>

#include "platform/HouseAdScreen.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"

namespace sf {

LocalAdService::LocalAdService(World& world, const ServiceSettings& settings)
    : world_(world), settings_(settings), random_(0x5eed0adu) {}

LocalAdService::~LocalAdService() = default;

double LocalAdService::Now() const {
    // Pump runs before the frame's clock reading is published: count this frame in.
    return world_.time.unscaledTime + world_.time.unscaledDeltaTime;
}

void LocalAdService::PostFor(AdEventType type, AdFormat format, std::string placement, int error) {
    AdEvent e;
    e.type = type;
    e.format = format;
    e.placement = std::move(placement);
    e.errorCode = error;
    Post(std::move(e));
}

void LocalAdService::Initialise(std::string_view sdkKey) {
    if (initialised_ || starting_) return;
    if (sdkKey.empty()) LogLine("ads", "starting without an SDK key");
    EnsureScreen();
    if (settings_.startDelaySeconds < 0) return;  // a service that never answers
    starting_ = true;
    startAt_ = Now() + settings_.startDelaySeconds;
}

void LocalAdService::Load(AdFormat format) {
    if (format >= AdFormat::Count) {
        LogLine("ads", "no ad format " + std::to_string(static_cast<int>(format)));
        return;
    }
    if (!initialised_) {
        PostFor(AdEventType::LoadFailed, format, {}, kErrorNotStarted);
        return;
    }
    Slot& slot = slots_[Index(format)];
    if (slot.state != State::Empty) return;  // one ad per format
    slot.state = State::Loading;
    slot.readyAt = Now() + settings_.loadDelaySeconds;
}

bool LocalAdService::IsReady(AdFormat format) const {
    return initialised_ && format < AdFormat::Count && slots_[Index(format)].state == State::Ready;
}

void LocalAdService::Show(AdFormat format, std::string_view placement) {
    if (format >= AdFormat::Count) return;
    Slot& slot = slots_[Index(format)];
    int error = 0;
    if (!initialised_)
        error = kErrorNotStarted;
    else if (slot.state != State::Ready)
        error = kErrorNotReady;
    else if (showing_ && format != AdFormat::Banner)
        error = kErrorBusy;
    if (error != 0) {
        PostFor(AdEventType::DisplayFailed, format, std::string(placement), error);
        return;
    }
    ++slot.shows;
    if (format == AdFormat::Banner) {
        bannerShown_ = true;  // a banner stays loaded and can be shown again
        return;
    }
    slot.state = State::Empty;
    showing_ = true;
    showingFormat_ = format;
    showingPlacement_ = placement;
    shownAt_ = Now();
    rewardSent_ = false;
    CoverGame(true);
    PostFor(AdEventType::Displayed, format, showingPlacement_);
}

double LocalAdService::ShownSeconds() const {
    return showing_ ? std::max(0.0, Now() - shownAt_) : 0.0;
}

bool LocalAdService::CanClose() const {
    if (!showing_) return false;
    return showingFormat_ == AdFormat::Rewarded || ShownSeconds() >= kCloseAfterSeconds;
}

float LocalAdService::RewardProgress() const {
    if (!showing_ || showingFormat_ != AdFormat::Rewarded) return 0;
    return static_cast<float>(std::min(1.0, ShownSeconds() / kRewardSeconds));
}

void LocalAdService::Click() {
    if (!showing_) return;
    PostFor(AdEventType::Clicked, showingFormat_, showingPlacement_);
}

void LocalAdService::ClickBanner() {
    if (bannerShown_) PostFor(AdEventType::Clicked, AdFormat::Banner);
}

bool LocalAdService::Close() {
    if (!CanClose()) return false;
    showing_ = false;
    CoverGame(false);
    PostFor(AdEventType::Hidden, showingFormat_, std::move(showingPlacement_));
    showingPlacement_.clear();
    return true;
}

void LocalAdService::Advance() {
    const double now = Now();
    if (starting_ && now >= startAt_) {
        starting_ = false;
        initialised_ = true;
        AdEvent e;
        e.type = AdEventType::Started;
        e.consentDialog = settings_.consentDialog;
        Post(std::move(e));
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        if (slot.state != State::Loading || now < slot.readyAt) continue;
        const auto format = static_cast<AdFormat>(i);
        // Value() is 0 … 1 inclusive: a fill rate of 1 always fills, 0 never.
        if (settings_.fillRate > 0 && random_.Value() <= settings_.fillRate) {
            slot.state = State::Ready;
            PostFor(AdEventType::Loaded, format);
        } else {
            slot.state = State::Empty;
            PostFor(AdEventType::LoadFailed, format, {}, kErrorNoFill);
        }
    }
    if (showing_ && showingFormat_ == AdFormat::Rewarded && !rewardSent_ &&
        ShownSeconds() >= kRewardSeconds) {
        rewardSent_ = true;
        PostFor(AdEventType::RewardReceived, AdFormat::Rewarded, showingPlacement_);
    }
}

void LocalAdService::CoverGame(bool cover) {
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
    if (world_.Registry().IsAlive(screen_)) return;
    GameObject* go = world_.PersistentScene().CreateObject("HouseAds");
    go->AddComponent<HouseAdScreen>();
    screen_ = go->Id();
}

}  // namespace sf
