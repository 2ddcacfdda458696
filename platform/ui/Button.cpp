/*
 * Turns pointer events and direct presses into onClick calls. Both routes, and the tint, go
 * through IsInteractable, which combines the button's own flag with the groups on and above it.
 * held_ changes only the tint: a click does not depend on it.
 */
#include "platform/ui/Button.h"

#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace sf {

bool Button::IsInteractable() const {
    return interactable && GroupStateOf(*gameObject).interactable;
}

bool Button::Press() {
    if (!IsActiveAndEnabled()) {
        LogLine("ui", "cannot press '" + gameObject->Path() + "': it is switched off");
        return false;
    }
    if (!IsInteractable()) {
        LogLine("ui", "cannot press '" + gameObject->Path() + "': it is not interactable");
        return false;
    }
    onClick.Invoke();
    return true;
}

Color Button::Tint() const {
    // Checked before held_, so a button that stops being interactable while held shows
    // disabledColor.
    if (!IsInteractable()) return disabledColor;
    return held_ ? pressedColor : normalColor;
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnDisable() {
    // Otherwise a button switched off while held would still be drawn pressed when switched on
    // again.
    held_ = false;
}

void Button::OnPointerDown(const PointerEventData& /*e*/) {
    held_ = IsInteractable();
}
void Button::OnPointerUp(const PointerEventData& /*e*/) {
    held_ = false;
}

void Button::OnPointerClick(const PointerEventData& /*e*/) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Inspect(Inspector& v) {
    v.Field("interactable", interactable);
    v.Field("targetGraphic", targetGraphic);
    v.Field("onClick", onClick.Count());
    v.Field("normalColor", normalColor);
    v.Field("pressedColor", pressedColor);
    v.Field("disabledColor", disabledColor);
}

}  // namespace sf
