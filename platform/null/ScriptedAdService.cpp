// The scripted ad service.
#include "platform/null/ScriptedAdService.h"

#include <utility>

#include "platform/Log.h"

namespace sf {

bool ScriptedAdService::Valid(AdFormat format) {
    if (static_cast<size_t>(format) < static_cast<size_t>(AdFormat::Count)) return true;
    LogLine("ads", "no ad format " + std::to_string(static_cast<int>(format)));
    return false;
}

void ScriptedAdService::SetFailLoads(AdFormat format, bool fail) {
    if (Valid(format)) Slot(format).failLoads = fail;
}

void ScriptedAdService::SetNoFill(AdFormat format, bool fail) {
    if (!Valid(format)) return;
    SetFailLoads(format, fail);
    if (!fail || Slot(format).state != State::Ready) return;
    Slot(format).state = State::Empty;
    Load(format);  // fails, so whoever keeps an ad loaded tries again
}

void ScriptedAdService::PostFor(AdEventType type, AdFormat format, std::string placement,
                                int error) {
    AdEvent e;
    e.type = type;
    e.format = format;
    e.placement = std::move(placement);
    e.errorCode = error;
    Post(std::move(e));
}

void ScriptedAdService::Initialise(std::string_view sdkKey) {
    (void)sdkKey;  // nothing to authenticate against
    if (initialised_ || startFramesLeft_ >= 0) return;
    startFramesLeft_ = startFrames;
    if (startFramesLeft_ <= 0) FinishStart();
}

void ScriptedAdService::FinishStart() {
    initialised_ = true;
    startFramesLeft_ = 0;
    AdEvent e;
    e.type = AdEventType::Started;
    e.consentDialog = consentDialog;
    Post(std::move(e));
}

void ScriptedAdService::Load(AdFormat format) {
    if (!Valid(format)) return;
    AdSlot& slot = Slot(format);
    ++slot.loadRequests;
    if (!initialised_) {
        PostFor(AdEventType::LoadFailed, format, {}, kErrorNotStarted);
        return;
    }
    if (slot.state != State::Empty) return;  // one ad per format, as the services keep it
    slot.state = State::Loading;
    slot.framesLeft = loadFrames;
    if (slot.framesLeft <= 0) FinishLoad(format);
}

void ScriptedAdService::FinishLoad(AdFormat format) {
    AdSlot& slot = Slot(format);
    if (slot.failLoads) {
        slot.state = State::Empty;
        PostFor(AdEventType::LoadFailed, format, {}, kErrorNoFill);
    } else {
        slot.state = State::Ready;
        PostFor(AdEventType::Loaded, format);
    }
}

bool ScriptedAdService::IsReady(AdFormat format) const {
    return initialised_ && static_cast<size_t>(format) < slots_.size() &&
           Slot(format).state == State::Ready;
}

void ScriptedAdService::Show(AdFormat format, std::string_view placement) {
    if (!Valid(format)) return;
    AdSlot& slot = Slot(format);
    int error = 0;
    if (!initialised_)
        error = kErrorNotStarted;
    else if (slot.state != State::Ready)
        error = kErrorNotReady;
    else if (showing_ && format != AdFormat::Banner)
        error = kErrorBusy;
    else if (failDisplays)
        error = kErrorScripted;
    if (error != 0) {
        if (error == kErrorScripted) slot.state = State::Empty;  // a failed show uses the ad up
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
    showFramesLeft_ = closeAfterFrames;
    PostFor(AdEventType::Displayed, format, showingPlacement_);
}

void ScriptedAdService::Click() {
    if (!showing_) {
        LogLine("ads", "no ad on screen to click");
        return;
    }
    PostFor(AdEventType::Clicked, showingFormat_, showingPlacement_);
}

void ScriptedAdService::Close(bool earnedReward) {
    if (!showing_) {
        LogLine("ads", "no ad on screen to close");
        return;
    }
    showing_ = false;
    if (showingFormat_ == AdFormat::Rewarded && earnedReward)
        PostFor(AdEventType::RewardReceived, showingFormat_, showingPlacement_);
    PostFor(AdEventType::Hidden, showingFormat_, std::move(showingPlacement_));
    showingPlacement_.clear();
}

void ScriptedAdService::Advance() {
    if (!initialised_ && startFramesLeft_ > 0 && --startFramesLeft_ == 0) FinishStart();
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].state == State::Loading && --slots_[i].framesLeft <= 0)
            FinishLoad(static_cast<AdFormat>(i));
    if (showing_ && showFramesLeft_ > 0 && --showFramesLeft_ == 0) Close(true);
}

}  // namespace sf
