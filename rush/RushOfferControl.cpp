/*
 * Decides, frame by frame, when RushManager is told to show or withdraw its offer, by counting
 * wait_ down through a cycle of waiting and offering. It doesn't start a rush itself; it sees one
 * through RushManager's rush flag, which overrides whatever phase it is in. With the default times
 * a first offer comes after 120 s, stands for 45 s and returns 180 s later.
 */
#include "rush/RushOfferControl.h"

#include "core/DataManager.h"
#include "platform/Inspector.h"
#include "platform/World.h"
#include "rush/RushManager.h"

namespace sf {

void RushOfferControl::Update() {
    RushManager* rush = rushManager;
    const DataManager* data = DataManager::Instance;
    if (!rush || !data) return;
    // Checked before the switch, so a rush taken mid-offer or carried over from another scene is
    // followed by the afterRush wait.
    if (rush->rush) {
        phase_ = Phase::Running;
        return;
    }
    const float dt = GetWorld().time.deltaTime;
    switch (phase_) {
        case Phase::Idle:
            if (data->numOfAssitantUnlocked >= assistantsNeeded) {
                phase_ = Phase::Waiting;
                wait_ = firstOffer;
            }
            break;
        case Phase::Running:  // the rush just ended
            phase_ = Phase::Waiting;
            wait_ = afterRush;
            break;
        case Phase::Waiting:
            wait_ -= dt;
            if (wait_ <= 0) {
                rush->EnableRushButton();
                phase_ = Phase::Offering;
                wait_ = offerLasts;
            }
            break;
        case Phase::Offering:
            wait_ -= dt;
            if (wait_ <= 0) {
                rush->DisableRushButton(0);
                phase_ = Phase::Waiting;
                wait_ = retryAfter;
            }
            break;
    }
}

void RushOfferControl::Inspect(Inspector& v) {
    v.Field("phase", static_cast<int>(phase_));
    v.Field("wait", wait_);
    v.Field("firstOffer", firstOffer);
    v.Field("afterRush", afterRush);
    v.Field("offerLasts", offerLasts);
    v.Field("retryAfter", retryAfter);
}

}  // namespace sf
