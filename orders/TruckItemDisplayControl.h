// One slot of the truck's order display: a product's picture with the pieces still wanted,
// or a tick once none are wanted.
#pragma once

#include <string_view>

#include "platform/GameObject.h"

namespace sf {

class Image;
class Text;

class TruckItemDisplayControl : public Component {
public:
    Image* displayLogo = nullptr;        // the product's picture
    Text* itemCounttext = nullptr;       // pieces still wanted
    GameObject* CompleteTick = nullptr;  // shown once no pieces are wanted

    // Switches the slot on with a picture and a count; a count of 0 or less shows the tick.
    void EnableItemDisplay(std::string_view itemSprite, int productCount);
    // Switches the slot off, ready for the next order.
    void DisableItemDisplay();

    void Inspect(Inspector& v) override;
};

}  // namespace sf
