/*
 * Hands the shared pool code its owner object and Shrink, so that items are prepared at zero
 * scale.
 */
#include "store/SpawnedItemControl.h"

#include "platform/Inspector.h"

namespace sf {

namespace {
void Shrink(ItemPositionControl& item) {
    item.transform().SetLocalScale(Vector3(0.0f));
}
}  // namespace

void SpawnedItemControl::SpawnItems() {
    Fill(*gameObject, Shrink);
}
ItemPositionControl* SpawnedItemControl::SpawnItem() {
    return MakeOne(*gameObject, Shrink);
}
ItemPositionControl* SpawnedItemControl::PoolItem() {
    return Take(*gameObject, Shrink);
}

void SpawnedItemControl::PutBackItem(ItemPositionControl* item) {
    // Return refuses an item that is not this pool's, which then keeps its scale and active state.
    if (!Return(*gameObject, item)) return;
    Shrink(*item);
    item->gameObject->SetActive(false);
}

void SpawnedItemControl::Inspect(Inspector& v) {
    InspectPool(v);
}

}  // namespace sf
