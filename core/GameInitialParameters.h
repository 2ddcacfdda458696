// At every app start: the three shops' delivery-truck timers start again at 30 s. One of the
// managers at the top of the game (see DataManager.h).
#pragma once

#include "platform/GameObject.h"

namespace sf {

class GameInitialParameters : public Component {
public:
    void Awake() override;
};

}  // namespace sf
