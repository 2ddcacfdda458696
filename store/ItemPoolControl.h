// The scene's item pools, one per product, indexed by the ProductType value.
#pragma once

#include <vector>

#include "store/SpawnedItemControl.h"

namespace sf {

class ItemPoolControl : public Component {
public:
    static inline ItemPoolControl* Instance = nullptr;
    std::vector<SpawnedItemControl*> SpawedItemControls;  // element 0 holds Type01 items

    void Awake() override;  // becomes Instance and fills every pool, in list order
    void OnDestroy() override;

    // Takes an item of that product: marked in use, still switched off.
    ItemPositionControl* PoolAItem(ProductType productType);
    // Returns the item to the pool of its own product.
    void PutBackItem(ItemPositionControl* item);

    void Inspect(Inspector& v) override;

private:
    SpawnedItemControl* PoolOf(ProductType t) const;
};

}  // namespace sf
