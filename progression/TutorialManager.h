// The step tutorial of the first shop. For now the map pointer that the area state shows;
// the steps come with the tutorial.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class TutorialManager : public Component {
public:
    GameObject* MapNavigator = nullptr;  // the map pointer object

    // Stops the aura effect around the cashier's place; a stand-in until the tutorial comes.
    void StopAura() {}

    void Inspect(Inspector& v) override;
};

}  // namespace sf
