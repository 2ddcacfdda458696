// The rush button on the shop's screen, in one of three looks: hidden (NotOffered), glowing
// and pulsing with the ad sign on a paid offer (Offered), or showing the rush's countdown
// (Running).
#pragma once

#include "core/Enums.h"
#include "platform/GameObject.h"

namespace sf {

class Text;

class RushButtonControl : public Component {
public:
    GameObject* Glow = nullptr;        // behind the button, shown while offered
    GameObject* RushButton = nullptr;  // the pulsing body
    Text* timerText = nullptr;         // the countdown, shown while running
    GameObject* videoIcon = nullptr;   // the ad sign of a paid offer
    RushState rushState = RushState::NotOffered;

    void OnRushButtonPressed();             // the button's press handler
    void RushButtonState(RushState state);  // stores the state and shows its look

    void Awake() override;  // binds the press
    void Inspect(Inspector& v) override;
};

}  // namespace sf
