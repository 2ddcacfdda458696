// A pooled floating "+$" amount. For now its pool fields; the rise and fade come with the
// wallet.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class Text;

class DisplayMoneyControl : public Component {
public:
    Text* moneyText = nullptr;  // a text in the world
    bool inUse = false;         // pool flag

    void Inspect(Inspector& v) override;
};

}  // namespace sf
