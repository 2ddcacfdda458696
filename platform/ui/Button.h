// Button: calls its onClick subscribers when pressed: pointer down on it, then up while still
// over it. Dragging off and letting go elsewhere cancels; so does a scroll view above taking
// the drag. Press() clicks it directly, for scenarios and tests.
#pragma once

#include "platform/Event.h"
#include "platform/GameObject.h"
#include "platform/ui/PointerHandler.h"

namespace sf {

class Graphic;

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;  // what is hit and tinted; the object's own by default
    Event<> onClick;
    // Tints the renderer multiplies into the target graphic.
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Clicks now; false, with a log line, when switched off or not interactable.
    bool Press();
    // Interactable itself and under groups that allow it.
    bool IsInteractable() const;
    bool IsHeldDown() const { return held_; }
    Color Tint() const;

    void Awake() override;
    void OnDisable() override;
    void Inspect(Inspector& v) override;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;
    bool WantsDrag() const override { return false; }

private:
    bool held_ = false;
};

}  // namespace sf
