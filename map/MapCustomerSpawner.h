// The map's pedestrians: one spawner sends a pedestrian every spawnTime seconds to one of the
// open shops, chosen with equal odds. Pedestrians are kept in a small pool made at start
// rather than copied and destroyed each time, so a running map allocates nothing.
#pragma once

#include <vector>

#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/Scene.h"

namespace sf {

class MapBuildingControl;
class MapCustomerController;

class MapCustomerSpawner : public Component {
public:
    std::vector<MapBuildingControl*> shelfs;  // the open shops, rebuilt at every spawn
    MapBuildingControl* Groccery = nullptr;
    MapBuildingControl* Fashion = nullptr;
    MapBuildingControl* Electronic = nullptr;
    float spawnTime = 2;  // seconds between two pedestrians
    Prefab people;        // the pedestrian, with its two looks as children
    int poolSize = 24;    // pedestrians made at start; more only if all are out

    void Awake() override;
    void Start() override;  // starts the spawning loop

    // One attempt: a pedestrian to a random open shop. Null when no shop is open.
    MapCustomerController* Spawn();
    // Takes a pedestrian back (it has reached its shop's door).
    void Release(MapCustomerController& pedestrian);
    int Walking() const { return walking_; }

    void Inspect(Inspector& v) override;

private:
    Routine InvokeSpawn();
    MapCustomerController* Take();

    std::vector<MapCustomerController*> pool_;
    int walking_ = 0;
};

}  // namespace sf
