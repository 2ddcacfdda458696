#include "player/JoyStickController.h"

#include <cmath>

#include "platform/Inspector.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace sf {

void JoyStickController::Awake() {
    Instance = this;
    if (backgroundJoystick) backgroundJoystick->gameObject->SetActive(false);
}

void JoyStickController::OnDisable() {
    Release();
}

void JoyStickController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void JoyStickController::OnPointerDown(const PointerEventData& e) {
    Touched = true;
    if (!backgroundJoystick) return;
    backgroundJoystick->gameObject->SetActive(true);
    if (handleJoyStick) handleJoyStick->anchoredPosition = Vector2(0.0f);
    // On a screen canvas world units are pixels: this puts the pad's pivot under the finger.
    backgroundJoystick->transform().SetPosition({e.position.x, e.position.y, 0});
}

void JoyStickController::OnDrag(const PointerEventData& e) {
    if (!backgroundJoystick) return;
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(*backgroundJoystick, e.position, e.pressEventCamera,
                                            local))
        return;
    const Vector2 size = backgroundJoystick->Size();
    if (size.x <= 0 || size.y <= 0) return;
    // Measured from the pad's lower-left corner, whatever its pivot: the pad's rectangle maps
    // onto -1 … 1, so a pad centred under the finger has the knob follow the finger.
    const Vector2 fromCorner = local + size * backgroundJoystick->pivot;
    Vector2 d(fromCorner.x / size.x * 2 - 1, fromCorner.y / size.y * 2 - 1);
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len > 1) d /= len;
    joyStickVector = {d.x, d.y, 0};
    // Both axes travel by the pad's width, as the pad is round.
    if (handleJoyStick) handleJoyStick->anchoredPosition = d * (size.x * 0.5f * handleRange);
}

void JoyStickController::OnPointerUp(const PointerEventData& /*e*/) {
    Release();
}

void JoyStickController::Release() {
    Touched = false;
    joyStickVector = Vector3(0.0f);
    if (handleJoyStick) handleJoyStick->anchoredPosition = Vector2(0.0f);
    if (backgroundJoystick) backgroundJoystick->gameObject->SetActive(false);
}

void JoyStickController::Inspect(Inspector& v) {
    v.Field("joyStickVector", joyStickVector);
    v.Field("handleRange", handleRange);
    v.Field("Touched", Touched);
}

}  // namespace sf
