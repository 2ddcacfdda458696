// The floating joystick: a pad that appears under the finger and a knob that follows the
// drag within its travel. Only the visual; the character's run direction comes from the
// anchor and the finger (PlayerController).
#pragma once

#include "platform/GameObject.h"
#include "platform/ui/PointerHandler.h"

namespace sf {

class RectTransform;

class JoyStickController : public Component, public PointerHandler {
public:
    static inline JoyStickController* Instance = nullptr;

    Vector3 joyStickVector{0.0f};  // deflection: x, y in -1 … 1, length ≤ 1, z = 0
    RectTransform* backgroundJoystick = nullptr;  // the pad, placed by its pivot under the finger
    RectTransform* handleJoyStick = nullptr;      // the knob, anchored at the pad's centre
    float handleRange = 1;  // knob travel as a fraction of half the pad's width
    bool Touched = false;   // a finger is down on the joystick area

    void Awake() override;
    void OnDisable() override;  // a finger lifted while switched off must not leave it held
    void OnDestroy() override;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    void Inspect(Inspector& v) override;

    // Lets go of the finger: the knob recentres and the character stops (an ad covering the
    // screen does this).
    void Release();
};

}  // namespace sf
