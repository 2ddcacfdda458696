// AdCanvasControl: the five-second countdown overlay before each interstitial. It registers
// itself from start-up and stays invisible (group alpha 0) until EnablePanel; at the end of
// the count it shows the interstitial, or restarts the interval when none is ready.
#pragma once

#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace sf {

class CanvasGroup;
class Text;

class AdCanvasControl : public Component {
public:
    static inline AdCanvasControl* Instance = nullptr;

    CanvasGroup* canvasGroup = nullptr;  // its alpha shows or hides the overlay
    GameObject* Panel = nullptr;         // the countdown box that pops in
    Text* TimerText = nullptr;           // the digit

    void Awake() override;
    void OnDestroy() override;

    void EnablePanel();   // show the overlay and run the countdown
    void DisablePanel();  // hide and reset it; a running countdown ends

    int Counter() const { return counter_; }
    void Inspect(Inspector& v) override;

private:
    Routine Countdown();
    void ShowCounter();

    int counter_ = 5;
    char digit_[8] = {};
    static constexpr float waitForOneSecond = 1.0f;
};

}  // namespace sf
