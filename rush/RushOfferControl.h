// When the shop offers a rush: the designer's rule, with its times set in the level data
// (scenes/RushData.cpp). Nothing is offered until the shop has two assistants at work; then
// a first offer comes after `firstOffer` seconds, the next `afterRush` seconds after each
// rush ends, and an offer nobody takes goes away after `offerLasts` and comes back
// `retryAfter` later. Game seconds throughout, counted only while the shop is open.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class RushManager;

class RushOfferControl : public Component {
public:
    RushManager* rushManager = nullptr;
    int assistantsNeeded = 2;  // assistants hired before any offer
    float firstOffer = 120;    // seconds
    float afterRush = 300;
    float offerLasts = 45;
    float retryAfter = 180;

    float SecondsToNextOffer() const { return wait_; }  // while no offer stands

    void Update() override;
    void Inspect(Inspector& v) override;

private:
    enum class Phase : uint8_t { Idle, Waiting, Offering, Running };
    Phase phase_ = Phase::Idle;
    float wait_ = 0;  // seconds left in Waiting or Offering
};

}  // namespace sf
