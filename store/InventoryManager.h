// A stock pile: an endless source of one product. Recognised by its trigger on layer 11;
// keeps no count.
#pragma once

#include "core/Enums.h"
#include "platform/GameObject.h"

namespace sf {

class InventoryManager : public Component {
public:
    ProductType productType = ProductType::Type01;
    GameObject* DetailObjects = nullptr;  // the pile's detailed look
    GameObject* ImageFiller = nullptr;    // optional look that replaces DetailObjects
    Transform* CanvasPosition = nullptr;  // where the pick-up progress display goes

    void OnEnable() override;  // shows one of the two looks
    void Inspect(Inspector& v) override;
};

}  // namespace sf
