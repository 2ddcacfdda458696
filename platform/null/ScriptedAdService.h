// An ad service run by a script instead of a network: it starts, loads after a number of
// frames (Pump calls) or fails by setting, and shows "ads" that a test or shop-sim clicks
// and closes. Every outcome is a queued callback, as from a real service.
#pragma once

#include "platform/SlottedAdService.h"

namespace sf {

class ScriptedAdService : public SlottedAdService {
public:
    // Error codes of its own failure callbacks (the shared ones come from the base).
    static constexpr int kErrorNoFill = -2;    // a load failed by setting
    static constexpr int kErrorScripted = -5;  // a display failed by setting

    ScriptedAdService() : SlottedAdService(kErrorNoFill) {}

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
    void Load(AdFormat format) override;
    void Show(AdFormat format, std::string_view placement) override;

    // The player's side of the ad on screen.
    void Click();
    void Close(bool earnedReward = true);

protected:
    void Advance() override;
    bool Fills(AdFormat format) override { return !failLoads_[static_cast<size_t>(format)]; }

private:
    bool failLoads_[static_cast<size_t>(AdFormat::Count)] = {};
    long pumps_ = 0;            // the clock of the loads
    int startFramesLeft_ = -1;  // -1: not asked to start
    int showFramesLeft_ = 0;
};

}  // namespace sf
