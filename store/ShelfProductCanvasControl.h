// The pick-up progress display: at a stock pile, a ring that fills while the next product is
// being taken, with the product's picture. One per shop area.
#pragma once

#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/GameObject.h"

namespace sf {

class Image;

class ShelfProductCanvasControl : public Component {
public:
    static inline ShelfProductCanvasControl* Instance = nullptr;
    GameObject* DisplayCanvas = nullptr;      // shown or hidden as a whole
    Image* FillCircle = nullptr;              // the progress ring, fill 0 … 1
    Image* ProductImage = nullptr;            // the product being taken
    std::vector<std::string> productSprites;  // one picture per product, by ProductType value

    void Awake() override;  // becomes Instance and hides the display
    void OnDestroy() override;

    void EnableProductCanvas(ProductType productType, Transform* placePosition);
    void UpdateFillAmount(float fillamount);
    void DisableProductCanvas();

    void Inspect(Inspector& v) override;
};

}  // namespace sf
