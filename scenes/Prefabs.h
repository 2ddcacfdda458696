// Templates of the pooled objects of a shop area: product items, customers, bills and
// floating amounts. The pools copy them when the area is created.
#pragma once

#include "core/Enums.h"
#include "platform/Look.h"
#include "platform/Scene.h"

namespace sf {

// The look of each product, also used for its picture so a player matches them at a glance.
struct ProductLook {
    const char* name;  // "apple" …; also the product's picture name
    MeshShape shape;
    Vector3 size;  // metres
    Color color;
};
const ProductLook& LookOf(ProductType t);
// The small parts that tell a product apart beside its main look (a leaf, a cap, a tail …),
// as children of `item`, whose origin is at the product's bottom.
void AddProductDetails(GameObject& item, ProductType t);

Prefab ItemPrefab(ProductType t);
Prefab CustomerPrefab();
Prefab BillPrefab(bool truckMoney);
Prefab FloatingAmountPrefab();

}  // namespace sf
