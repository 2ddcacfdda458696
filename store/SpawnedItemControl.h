// The item pool of one product.
#pragma once

#include "store/ItemPositionControl.h"
#include "store/ObjectPool.h"

namespace sf {

class SpawnedItemControl : public Component, public ObjectPool<ItemPositionControl> {
public:
    SpawnedItemControl() { numberOfItems = 0; }  // no default: set per product by the designer

    void SpawnItems();                            // fills the pool with numberOfItems items
    ItemPositionControl* SpawnItem();             // makes one item (at zero scale, switched off)
    ItemPositionControl* PoolItem();              // takes one by the pool rule, still switched off
    void PutBackItem(ItemPositionControl* item);  // returns one; ignores items it did not make

    void Inspect(Inspector& v) override;
};

}  // namespace sf
