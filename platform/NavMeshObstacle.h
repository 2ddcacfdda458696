// NavMeshObstacle: a box kept free of walkers. Baked whether its object is switched on or
// not, so a level can reserve the place of things that appear later (a shelf bought in
// play) without the floor changing under the agents.
#pragma once

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sf {

class NavMeshObstacle : public Component {
public:
    Vector3 center{0.0f};  // local offset of the box from the object's origin
    Vector3 size{1.0f};    // local size, scaled by the object; turned with it about y

    void Inspect(Inspector& v) override;
};

}  // namespace sf
