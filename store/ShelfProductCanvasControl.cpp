/*
 * Shows a single shared progress display at a requested place, with a product's picture and a fill
 * circle. A caller enables it, feeds it fill amounts and disables it; both enabling and disabling
 * reset the circle to empty.
 */
#include "store/ShelfProductCanvasControl.h"

#include "platform/Inspector.h"
#include "platform/ui/Image.h"

namespace sf {

void ShelfProductCanvasControl::Awake() {
    Instance = this;
    DisableProductCanvas();
}

void ShelfProductCanvasControl::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ShelfProductCanvasControl::EnableProductCanvas(ProductType productType,
                                                    Transform* placePosition) {
    // While the display is shown, further requests are ignored, so its place, picture and progress
    // stay until DisableProductCanvas runs.
    if (DisplayCanvas && DisplayCanvas->ActiveSelf()) return;
    if (placePosition) transform().SetPosition(placePosition->Position());
    if (DisplayCanvas) DisplayCanvas->SetActive(true);
    const auto i = static_cast<size_t>(productType);
    // A product value beyond the sprite list leaves the previous picture in place.
    if (ProductImage && i < productSprites.size()) ProductImage->sprite = productSprites[i];
    UpdateFillAmount(0);
}

void ShelfProductCanvasControl::UpdateFillAmount(float fillamount) {
    if (FillCircle) FillCircle->fillAmount = fillamount;
}

void ShelfProductCanvasControl::DisableProductCanvas() {
    if (DisplayCanvas) DisplayCanvas->SetActive(false);
    UpdateFillAmount(0);
}

void ShelfProductCanvasControl::Inspect(Inspector& v) {
    v.Field("shown", DisplayCanvas && DisplayCanvas->ActiveSelf());
    v.Field("fill", FillCircle ? FillCircle->fillAmount : 0.0f);
    v.Field("picture", ProductImage ? ProductImage->sprite : std::string());
}

}  // namespace sf
