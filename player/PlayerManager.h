// The player's carried stack and interactions. For now only what the pools reference.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class DataManager;
class TutorialManager;

class PlayerManager : public Component {
public:
    DataManager* data = nullptr;           // the area state
    TutorialManager* tutorial = nullptr;  // leads to the map navigator

    // Shows a floating "+$" over the player for one collected bill.
    void UIMoneyGenerate();

    void Inspect(Inspector& v) override;
};

}  // namespace sf
