/*
 * Routes taking and returning items to the right product's pool. Both directions look the pool up
 * by product, so an item's productType must not change while it is out.
 */
#include "store/ItemPoolControl.h"

#include "core/Wiring.h"
#include "platform/Inspector.h"

namespace sf {

void ItemPoolControl::Awake() {
    Instance = this;
    for (SpawnedItemControl* pool : SpawedItemControls)
        if (pool) pool->SpawnItems();
}

void ItemPoolControl::OnDestroy() {
    // A newer instance that has already taken over is kept.
    if (Instance == this) Instance = nullptr;
}

SpawnedItemControl* ItemPoolControl::PoolOf(ProductType t) const {
    const auto i = static_cast<size_t>(t);
    // A value past the list or an unassigned entry is reported, and PoolAItem then returns null.
    if (i >= SpawedItemControls.size() || !SpawedItemControls[i]) {
        WiringFault("pool", "no item pool for product " + std::string(ProductTypeName(t)));
        return nullptr;
    }
    return SpawedItemControls[i];
}

ItemPositionControl* ItemPoolControl::PoolAItem(ProductType productType) {
    SpawnedItemControl* pool = PoolOf(productType);
    return pool ? pool->PoolItem() : nullptr;
}

void ItemPoolControl::PutBackItem(ItemPositionControl* item) {
    if (!item) return;
    if (SpawnedItemControl* pool = PoolOf(item->productType)) pool->PutBackItem(item);
}

void ItemPoolControl::Inspect(Inspector& v) {
    v.Field("SpawedItemControls", SpawedItemControls);
}

}  // namespace sf
