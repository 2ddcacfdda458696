// The scripted ad service.
#include "platform/null/ScriptedAdService.h"

#include "platform/Log.h"

namespace sf {

void ScriptedAdService::SetFailLoads(AdFormat format, bool fail) {
    if (ValidFormat(format)) failLoads_[static_cast<size_t>(format)] = fail;
}

void ScriptedAdService::SetNoFill(AdFormat format, bool fail) {
    if (!ValidFormat(format)) return;
    SetFailLoads(format, fail);
    if (fail && DropReady(format)) Load(format);  // fails, so whoever keeps one tries again
}

void ScriptedAdService::Initialise(std::string_view sdkKey) {
    (void)sdkKey;  // nothing to authenticate against
    // startFramesLeft_ is -1 until the first request, so a value of 0 or more means a start is
    // pending or done and a repeated call changes nothing.
    if (IsInitialised() || startFramesLeft_ >= 0) return;
    startFramesLeft_ = startFrames;
    if (startFramesLeft_ <= 0) {
        startFramesLeft_ = 0;
        FinishStart(consentDialog);
    }
}

void ScriptedAdService::Load(AdFormat format) {
    if (!ValidFormat(format)) return;
    // The due time is counted in pumps: asked for at pump 10 with loadFrames 30, the load is due
    // at pump 40. With loadFrames at 0 or below it finishes within this call.
    if (BeginLoad(format, static_cast<double>(pumps_) + loadFrames) && loadFrames <= 0)
        FinishLoad(format);
}

void ScriptedAdService::Show(AdFormat format, std::string_view placement) {
    if (StartShow(format, placement, failDisplays ? kErrorScripted : 0))
        showFramesLeft_ = closeAfterFrames;
}

void ScriptedAdService::Click() {
    if (!PostClick()) LogLine("ads", "no ad on screen to click");
}

void ScriptedAdService::Close(bool earnedReward) {
    if (!IsShowing()) {
        LogLine("ads", "no ad on screen to close");
        return;
    }
    // The reward has to be posted before EndShow, while the format and placement of the ad on
    // screen can still be read.
    if (ShowingFormat() == AdFormat::Rewarded && earnedReward)
        PostFor(AdEventType::RewardReceived, ShowingFormat(), ShowingPlacement());
    EndShow();
}

void ScriptedAdService::Advance() {
    if (!IsInitialised() && startFramesLeft_ > 0 && --startFramesLeft_ == 0)
        FinishStart(consentDialog);
    FinishDueLoads(static_cast<double>(++pumps_));
    // With closeAfterFrames 3 the ad closes on the third Advance; with 0 the countdown never
    // starts.
    if (IsShowing() && showFramesLeft_ > 0 && --showFramesLeft_ == 0) Close(true);
}

}  // namespace sf
