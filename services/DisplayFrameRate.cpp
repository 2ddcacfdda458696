/*
 * Measures a smoothed frame time in Update and writes it into a label in LateUpdate. The chosen
 * alignment both places the text and, when it is Nothing, hides the label; the smoothing goes on
 * meanwhile, so the value is current when the readout is switched on.
 */
#include "services/DisplayFrameRate.h"

#include <cmath>
#include <cstdio>

#include "platform/Inspector.h"
#include "platform/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace sf {

void DisplayFrameRate::Awake() {
    if (Instance && Instance != this) {  // a second start-up scene's copy goes
        // Removes the copy's whole hierarchy from its root, not just this object.
        GetWorld().Destroy(gameObject->Root());
        return;
    }
    Instance = this;
    SetAlignment(selectAlignment);
    GetWorld().DontDestroyOnLoad(gameObject);
}

void DisplayFrameRate::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DisplayFrameRate::SetAlignment(alignmentType where) {
    selectAlignment = where;
    const int a = static_cast<int>(where);
    // The alignments run from 1 to 9 and the anchors from 0 to 8, so UpperRight, 3, becomes 2.
    // Nothing keeps the previous anchor.
    if (a >= 1 && a <= 9) textAnchor = a - 1;
}

void DisplayFrameRate::ShowIn(World& world, alignmentType where) {
    (void)world;
    if (Instance) Instance->SetAlignment(where);
}

void DisplayFrameRate::Update() {
    // Unscaled time keeps slow motion or a stopped game clock out of the reading. From 20 ms, one
    // 30 ms frame moves it to 21 ms.
    deltaTime += (GetWorld().time.unscaledDeltaTime - deltaTime) * 0.1f;
}

void DisplayFrameRate::Format(float deltaTime, char* out, size_t size) {
    // The average starts at 0, which would divide by zero; it gives 0 FPS instead. 0.02 s gives
    // "20.0 ms (50 FPS)".
    const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
    std::snprintf(out, size, "%.1f ms (%.0f FPS)", static_cast<double>(deltaTime * 1000.0f),
                  static_cast<double>(std::round(fps)));
}

void DisplayFrameRate::LateUpdate() {
    if (!label) return;
    const bool shown = selectAlignment != alignmentType::Nothing;
    if (label->gameObject->ActiveSelf() != shown) label->gameObject->SetActive(shown);
    if (!shown) return;
    // The label covers the screen; the anchor picks its corner, as the text's alignment.
    label->alignment = static_cast<TextAlignment>(textAnchor);
    label->fontSize = static_cast<float>(fontSize);
    label->color = textColor;
    Format(deltaTime, buffer_, sizeof buffer_);
    // The text is assigned only when it differs, so an unchanged reading leaves the label's string
    // alone.
    if (label->text != buffer_) label->text.assign(buffer_);
}

void DisplayFrameRate::Inspect(Inspector& v) {
    v.Field("selectAlignment", static_cast<int>(selectAlignment));
    v.Field("fontSize", fontSize);
    v.Field("deltaTime", deltaTime);
}

}  // namespace sf
