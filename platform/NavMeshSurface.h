// NavMeshSurface: a walkable floor rectangle for navigation. The union of all surfaces of a
// scene is baked when it loads (see platform/Navigation.h); the first surface also carries
// the bake settings for the whole floor.
#pragma once

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sf {

class NavMeshSurface : public Component {
public:
    Vector3 center{0.0f};              // local offset of the rectangle from the object's origin
    Vector3 size{10.0f, 0.0f, 10.0f};  // local x and z extents, scaled by the object; y unused
    float agentRadius = 0.35f;         // metres kept free around obstacles [> 0]
    float agentHeight = 2.0f;          // obstacles entirely above floor + this do not block
    float agentClimb = 0.25f;          // obstacles whose top is below floor + this do not block
    float cellSize = 0.2f;  // grid resolution in metres; 0.1 … 1, 0.2 … 0.25 suits shops

    void Inspect(Inspector& v) override;
};

}  // namespace sf
