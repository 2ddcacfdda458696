// The step tutorial of the first shop. For now the map pointer that the area state shows;
// the steps come with the tutorial.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class TutorialManager : public Component {
public:
    GameObject* MapNavigator = nullptr;  // the map pointer object

    void Inspect(Inspector& v) override;
};

}  // namespace sf
