// A shelf-unlock spot. For now its price and price text, which the area state sets; the pulse
// and the purchase come with shelf unlocking.
#pragma once

#include <string>

#include "core/Enums.h"
#include "platform/GameObject.h"

namespace sf {

class Text;

class ShelfUnlockManager : public Component {
public:
    int price = 0;              // the price shown on the spot
    Text* priceText = nullptr;  // "$" and the price; the text on the spot's first child
    GameObject* shelf = nullptr;      // the shelf to bring in; its first child holds the shelf
    GameObject* inventory = nullptr;  // that shelf's stock pile
    ShelfType shelfType = ShelfType::Apple;

    // Sets the price and shows "$" followed by it.
    void SetPrice(int newPrice);

    void Inspect(Inspector& v) override;
};

// "$" followed by the amount in decimal.
std::string PriceText(int amount);

}  // namespace sf
