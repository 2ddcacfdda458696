// ShopLoader: a trigger volume that leaves the scene when the player walks in. At a shop's
// door on the map it enters that shop, if it is open; at a shop's map exit it leads to the
// map. The player is frozen for the half second before the load.
#pragma once

#include "platform/GameObject.h"

namespace sf {

class MapBuildingControl;

class ShopLoader : public Component {
public:
    MapBuildingControl* mapBuildingControl = nullptr;  // the building this door belongs to
    bool loadMap = false;                              // this trigger leads to the map

    void OnTriggerEnter(Collider& other) override;
    void Inspect(Inspector& v) override;

private:
    bool leaving_ = false;  // a load is on its way: a second touch does not ask again
};

}  // namespace sf
