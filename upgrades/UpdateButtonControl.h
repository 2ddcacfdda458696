// The price button of a purchase row: "$" and the price, on the affordable picture while the
// wallet holds at least the price. It buys nothing; its press is bound to the owner's purchase,
// which checks the money again. It redraws itself on every wallet change while switched on.
#pragma once

#include "platform/GameObject.h"
#include "platform/ui/Picture.h"

namespace sf {

class Image;
class Text;

class UpdateButtonControl : public Component {
public:
    Image* ButtonImage = nullptr;  // the picture that is swapped; may be absent
    Picture HasCashSprite;         // while money >= Price
    Picture NoCashSprite;          // while money < Price
    int Price = 0;                 // set by the owning row
    Text* PriceText = nullptr;     // shows "$" and the price; may be absent

    // Switching on subscribes to the wallet without redrawing; the owner refreshes.
    void OnEnable() override;
    void OnDisable() override;

    // Shows the price and the picture for the wallet's balance now.
    void UpdateButton();
    // The money-changed handler.
    void OnMoneycreased();

    bool Affordable() const;  // what the picture says
    void Inspect(Inspector& v) override;
};

}  // namespace sf
