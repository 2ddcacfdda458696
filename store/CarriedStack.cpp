/*
 * Positions a list of items in one upward pass, each from the item placed just before it.
 */
#include "store/CarriedStack.h"

#include "platform/Collider.h"
#include "platform/Transform.h"
#include "store/ItemPositionControl.h"

namespace sf {

void StackOnBase(const std::vector<ItemPositionControl*>& items, const Transform& base) {
    if (items.empty()) return;
    items[0]->transform().SetPosition(base.Position());
    for (size_t i = 1; i < items.size(); ++i) {
        const ItemPositionControl* below = items[i - 1];
        // Without a collider the height is 0; heights 0.3 and 0.2 put item 2 at 0.5.
        const float h = below->PositionCollider ? below->PositionCollider->size.y : 0.0f;
        items[i]->transform().SetPosition(below->transform().Position() + Vector3(0, h, 0));
    }
}

}  // namespace sf
