// The price button of a purchase row. For now the price and its text, which the rows set;
// the affordability picture and the wallet subscription come with the upgrade buttons.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class Text;

class UpdateButtonControl : public Component {
public:
    int Price = 0;              // set by the owning row
    Text* PriceText = nullptr;  // shows "$" and the price; may be absent

    // Shows the price; the picture swap comes with the upgrade buttons.
    void UpdateButton();

    void Inspect(Inspector& v) override;
};

}  // namespace sf
