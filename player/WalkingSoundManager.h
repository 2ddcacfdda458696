// Footsteps of a walking figure, called by its walk animation at each step. Only the player's
// own character is heard, and only while the finger drives it.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class WalkingSoundManager : public Component {
public:
    bool isPlayer = false;

    void OnEnable() override;  // listens to the figure's footsteps
    void OnDisable() override;
    void PlayWalkingSound();

    void Inspect(Inspector& v) override;
};

}  // namespace sf
