// The world map: its three shop buildings, and the player placed at the building of the
// shop it came out of.
#pragma once

#include <vector>

#include "platform/GameObject.h"

namespace sf {

class MapBuildingControl;

class MapControl : public Component {
public:
    std::vector<MapBuildingControl*> mapBuildings;  // element k stands for area k + 1
    GameObject* Player = nullptr;

    void Awake() override;  // places the player
};

}  // namespace sf
