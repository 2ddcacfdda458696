/*
 * Shows an item's state in the inspector; the item itself only holds data that pools and stacks
 * use.
 */
#include "store/ItemPositionControl.h"

#include "platform/Inspector.h"

namespace sf {

void ItemPositionControl::Inspect(Inspector& v) {
    v.Field("productType", productType);
    v.Field("LowerPosition", LowerPosition);
    v.Field("UpperPosition", UpperPosition);
    v.Field("inUse", inUse);
    v.Field("PositionCollider", PositionCollider);
}

}  // namespace sf
