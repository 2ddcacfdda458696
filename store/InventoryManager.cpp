/*
 * Picks which of a pile's two looks is visible whenever the component is enabled.
 */
#include "store/InventoryManager.h"

#include "platform/Inspector.h"

namespace sf {

void InventoryManager::OnEnable() {
    // ImageFiller wins when both are set; with neither, nothing changes.
    if (ImageFiller) {
        ImageFiller->SetActive(true);
        if (DetailObjects) DetailObjects->SetActive(false);
    } else if (DetailObjects) {
        DetailObjects->SetActive(true);
    }
}

void InventoryManager::Inspect(Inspector& v) {
    v.Field("productType", productType);
    v.Field("DetailObjects", DetailObjects);
    v.Field("ImageFiller", ImageFiller);
    v.Field("CanvasPosition", CanvasPosition);
}

}  // namespace sf
