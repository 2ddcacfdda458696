// A pooled floating "+$" amount: rises over the player, fades and goes back to its pool.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class Text;

class DisplayMoneyControl : public Component {
public:
    Text* moneyText = nullptr;  // a text in the world
    bool inUse = false;         // pool flag

    void EnableMoney(int moneyAmount);  // shows "+$" and the amount
    void ResetMoney();                  // full opacity again, back to the pool

    void Inspect(Inspector& v) override;
};

}  // namespace sf
