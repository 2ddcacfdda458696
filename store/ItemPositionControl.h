// A product item: one pooled object that is carried, shelved and sold.
#pragma once

#include "core/Enums.h"
#include "platform/Collider.h"
#include "platform/GameObject.h"

namespace sf {

class ItemPositionControl : public Component {
public:
    ProductType productType = ProductType::Type01;  // selects the item pool it belongs to
    Transform* LowerPosition = nullptr;             // lower reference point of the item
    Transform* UpperPosition = nullptr;             // upper reference point of the item
    bool inUse = false;                             // taken out of its pool
    BoxCollider* PositionCollider = nullptr;        // its centre and size stack items in a carry

    void Inspect(Inspector& v) override;
};

}  // namespace sf
