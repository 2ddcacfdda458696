/*
 * Gives a graphic its rectangle and canvas: Awake adds the rectangle when missing, and GetCanvas
 * climbs from it to the topmost one, whose canvas it returns.
 */
#include "platform/ui/Graphic.h"

#include "platform/Inspector.h"
#include "platform/ui/RectTransform.h"

namespace sf {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->RootCanvas() : nullptr;
}

void Graphic::Awake() {
    if (!rectTransform()) gameObject->AddComponent<RectTransform>();
}

void Graphic::Inspect(Inspector& v) {
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

}  // namespace sf
