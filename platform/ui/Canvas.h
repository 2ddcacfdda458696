// Canvas: the root of a tree of rectangles that is drawn as one layer. A screen canvas covers
// the window; with ScaleWithScreenSize its units follow a reference resolution, so that a
// layout made for 720 × 1280 keeps its proportions in any window. A world canvas is a flat
// panel in the scene (a price board, a floating text) whose rectangles live in its object's
// plane. Screen canvases draw above world canvases; within each kind a higher sortingOrder
// draws above a lower one. A Canvas below another rectangle is part of that tree and adds
// nothing of its own.
#pragma once

#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sf {

class Camera;
class RectTransform;

enum class RenderMode : uint8_t { ScreenSpaceOverlay, WorldSpace };
enum class CanvasScaleMode : uint8_t { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;  // higher draws above and is hit first
    // Screen canvases only.
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{720.0f, 1280.0f};  // pixels; both > 0
    float matchWidthOrHeight = 0.0f;  // 0 follows the width, 1 the height, between blends
    float scaleFactor = 1.0f;         // ConstantPixelSize: screen pixels per canvas unit
    // World canvases only: the camera that sees it, for pointer hits; null means the main one.
    Camera* worldCamera = nullptr;

    // Screen pixels per canvas unit for a screen canvas at the current screen size; 1 for a
    // world canvas (its object's scale applies instead).
    float ScaleFactor() const;
    bool IsScreenSpace() const { return renderMode == RenderMode::ScreenSpaceOverlay; }
    bool IsRootCanvas() const;  // no rectangle above it
    // The camera for pointer hits and screen rectangles: null for a screen canvas.
    Camera* EventCamera() const;
    RectTransform* rectTransform() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Inspect(Inspector& v) override;

private:
    // ScaleFactor is asked for on every layout query; the logarithms are redone only when
    // its inputs change.
    struct ScaleInputs {
        int width = 0, height = 0;
        CanvasScaleMode mode = CanvasScaleMode::ConstantPixelSize;
        Vector2 reference{0.0f};
        float match = 0.0f;
        float factor = 0.0f;
        bool operator==(const ScaleInputs&) const = default;
    };
    mutable ScaleInputs scaleInputs_;
    mutable float scale_ = 0.0f;
};

}  // namespace sf
