// A pedestrian on the map: wears one of its two looks, walks to its shop and vanishes within
// 6 m of it (at its door).
#pragma once

#include "platform/GameObject.h"

namespace sf {

class Animator;
class MapCustomerSpawner;
class NavMeshAgent;

class MapCustomerController : public Component {
public:
    static int ANIMATOR_PARAM_WALK_SPEED;  // "speed", looked up once

    NavMeshAgent* agent = nullptr;          // walks at 3.5 m/s
    Transform* destination = nullptr;       // the shop building it walks to
    Animator* anim = nullptr;               // the chosen look's controller
    float distance = 0;                     // last measured distance to destination
    MapCustomerSpawner* spawner = nullptr;  // takes it back when it arrives

    void OnEnable() override;  // chooses its look (each time it is sent out)
    void Update() override;

    void Inspect(Inspector& v) override;
};

}  // namespace sf
