// The player's carried stack and interactions. For now only what the pools reference.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class TutorialManager;

class PlayerManager : public Component {
public:
    TutorialManager* tutorial = nullptr;  // leads to the map navigator

    void Inspect(Inspector& v) override;
};

}  // namespace sf
