// The step tutorial of the first shop. For now the objects other parts show and hide, and
// the calls that start steps; the steps themselves come with the tutorial.
#pragma once

#include <vector>

#include "platform/GameObject.h"

namespace sf {

class TutorialManager : public Component {
public:
    GameObject* MapNavigator = nullptr;  // the map pointer object
    GameObject* arrow = nullptr;         // the pointer that bobs over the counter
    GameObject* aura = nullptr;          // the highlight effect at the cashier's place

    // Plays a step if it is the current one; the steps come with the tutorial, for now the
    // calls are only counted.
    void PlayTutorial(int step);
    std::vector<int> played;

    void Inspect(Inspector& v) override;
};

}  // namespace sf
