// Raw pointer events for components that want them (the joystick, buttons, scroll views).
// A component mixes PointerHandler in beside Component; the event system finds it with a
// cast on the object that was hit or the nearest parent that has one. Routing rules are at
// the top of platform/EventSystem.h.
#pragma once

#include "platform/Math.h"

namespace sf {

class Camera;
class GameObject;

struct PointerEventData {
    int pointerId = 0;                   // 0 is the mouse or the first finger
    Vector2 position{0.0f};              // screen pixels, origin at the lower-left corner
    Vector2 delta{0.0f};                 // movement since this pointer's previous event
    Vector2 pressPosition{0.0f};         // where the pointer went down
    Camera* pressEventCamera = nullptr;  // camera of the canvas hit at the press; null on screen
    GameObject* pointerPress = nullptr;  // the object whose handler got the press, if any
    bool dragging = false;               // a drag has begun for this pointer
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    virtual void OnEndDrag(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    // Down and up on this handler, with the pointer over it at the up and no drag taken away.
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
    // False for handlers that only take presses (buttons), so that a drag starting on them
    // goes to a parent that wants it (a scroll view).
    virtual bool WantsDrag() const { return true; }
};

}  // namespace sf
