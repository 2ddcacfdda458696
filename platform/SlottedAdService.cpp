// The slots and callbacks shared by the local and the scripted ad services.
#include "platform/SlottedAdService.h"

#include <utility>

#include "platform/Log.h"

namespace sf {

// Takes each ad format's slot from Empty through Loading to Ready and posts an event for what
// comes of it. BeginLoad starts a slot's timer, FinishDueLoads settles it once the clock gets
// there, and StartShow spends the loaded ad, which EndShow later closes. FinishStart has to run
// first: until it sets initialised_, loads and shows fail with kErrorNotStarted.
bool SlottedAdService::ValidFormat(AdFormat format) {
    if (format < AdFormat::Count) return true;
    LogLine("ads", "no ad format " + std::to_string(static_cast<int>(format)));
    return false;
}

void SlottedAdService::PostFor(AdEventType type, AdFormat format, std::string placement,
                               int error) {
    AdEvent e;
    e.type = type;
    e.format = format;
    e.placement = std::move(placement);
    e.errorCode = error;
    Post(std::move(e));
}

void SlottedAdService::FinishStart(ConsentDialogState consentDialog) {
    initialised_ = true;
    AdEvent e;
    e.type = AdEventType::Started;
    e.consentDialog = consentDialog;
    Post(std::move(e));
}

bool SlottedAdService::IsReady(AdFormat format) const {
    return initialised_ && format < AdFormat::Count && Slot(format).state == State::Ready;
}

// The format has to be below Count, because it indexes the slot array as it is. A request for a
// slot that is Loading or Ready is still counted, but it posts nothing and keeps the first due
// time.
bool SlottedAdService::BeginLoad(AdFormat format, double due) {
    AdSlot& slot = Slot(format);
    ++slot.loadRequests;
    if (!initialised_) {
        PostFor(AdEventType::LoadFailed, format, {}, kErrorNotStarted);
        return false;
    }
    if (slot.state != State::Empty) return false;
    slot.state = State::Loading;
    slot.due = due;
    return true;
}

void SlottedAdService::FinishDueLoads(double now) {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].state == State::Loading && now >= slots_[i].due)
            FinishLoad(static_cast<AdFormat>(i));
}

void SlottedAdService::FinishLoad(AdFormat format) {
    AdSlot& slot = Slot(format);
    if (Fills(format)) {
        slot.state = State::Ready;
        PostFor(AdEventType::Loaded, format);
    } else {
        slot.state = State::Empty;
        PostFor(AdEventType::LoadFailed, format, {}, noFillError_);
    }
}

// The first failing check decides the code: an interstitial that is not loaded, asked for while
// another ad is on screen, fails with kErrorNotReady rather than kErrorBusy.
bool SlottedAdService::StartShow(AdFormat format, std::string_view placement, int refusal) {
    if (!ValidFormat(format)) return false;
    AdSlot& slot = Slot(format);
    int error = 0;
    if (!initialised_)
        error = kErrorNotStarted;
    else if (slot.state != State::Ready)
        error = kErrorNotReady;
    else if (showing_ && format != AdFormat::Banner)
        error = kErrorBusy;
    else if (refusal != 0)
        error = refusal;
    if (error != 0) {
        if (error == refusal) slot.state = State::Empty;  // a refused show uses the ad up
        PostFor(AdEventType::DisplayFailed, format, std::string(placement), error);
        return false;
    }
    ++slot.shows;
    if (format == AdFormat::Banner) {
        bannerShown_ = true;  // a banner stays loaded and can be shown again
        // False here is no failure: the banner is up, but there is no full-screen ad for the
        // caller to follow.
        return false;
    }
    // Emptied as the show begins, so the next load can start while this ad is still on screen.
    slot.state = State::Empty;
    showing_ = true;
    showingFormat_ = format;
    showingPlacement_ = placement;
    PostFor(AdEventType::Displayed, format, showingPlacement_);
    return true;
}

bool SlottedAdService::PostClick() {
    if (!showing_) return false;
    PostFor(AdEventType::Clicked, showingFormat_, showingPlacement_);
    return true;
}

// Call it only while an ad is on screen: Hidden is posted without a check.
void SlottedAdService::EndShow() {
    showing_ = false;
    PostFor(AdEventType::Hidden, showingFormat_, std::move(showingPlacement_));
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    showingPlacement_.clear();
}

bool SlottedAdService::DropReady(AdFormat format) {
    if (!ValidFormat(format) || Slot(format).state != State::Ready) return false;
    Slot(format).state = State::Empty;
    return true;
}

}  // namespace sf
