// The step tutorial of the first shop. For now a stand-in: it has no instruction panel, so
// each step it is asked to play is completed at once, as a player who taps OK straight away
// would: the step counter moves on, the player may move again, and the step's lasting change
// to the shop is made (step 4 brings in the staff desk). The steps' texts and camera moves
// come with the tutorial.
#pragma once

#include <vector>

#include "platform/GameObject.h"

namespace sf {

class PlayerController;

class TutorialManager : public Component {
public:
    GameObject* MapNavigator = nullptr;  // the map pointer object
    GameObject* arrow = nullptr;         // the pointer that bobs over the counter
    GameObject* aura = nullptr;          // the highlight effect at the cashier's place
    GameObject* staff = nullptr;         // the staff desk, brought in at step 4
    PlayerController* playerController = nullptr;

    TutorialManager() { played.reserve(16); }
    void Start() override;  // a never-started tutorial plays its first step

    // Plays a step if it is the current one, in the first shop only.
    void PlayTutorial(int step);
    std::vector<int> played;  // the steps played, in order

    void Inspect(Inspector& v) override;

private:
    void CompleteStep(int step);
};

}  // namespace sf
