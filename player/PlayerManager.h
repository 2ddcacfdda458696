// The player's carried stack and interactions. For now only what the pools reference.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class PlayerManager : public Component {
public:
    void Inspect(Inspector& v) override;
};

}  // namespace sf
