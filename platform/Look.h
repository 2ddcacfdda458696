// Look: how the renderer draws a scene object — one procedural mesh with a colour. Objects
// made of several parts carry one Look per part on child objects.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace sf {

// Ball: a sphere of few faces, for small round parts that many instances share (heads,
// hands, eggs, tree crowns), where a full sphere's triangles would cost a software renderer.
enum class MeshShape { Box, RoundedBox, Cylinder, Sphere, Capsule, Plane, Cone, Ball };

class Look : public Component {
public:
    MeshShape shape = MeshShape::Box;
    Vector3 size{1.0f};    // local size of the mesh, before the object's scale
    Vector3 offset{0.0f};  // local offset of the mesh's centre
    Color color{1, 1, 1, 1};
    bool castShadow = true;  // drops a soft blob shadow on the floor
    std::string material;    // optional material name (e.g. "money" swaps its texture)

    void Inspect(Inspector& v) override;
};

// A walker's arm or leg: the object, with what hangs below it, turns about its own x axis
// through its origin in step with the nearest Animator above it, `swing` degrees each way at
// full stride. Still when the walker stands, so its rest pose is the object's own rotation.
class Limb : public Component {
public:
    float swing = 0;  // degrees each way at full stride
    float phase = 0;  // in cycles: 0.5 swings against a limb at 0

    void Inspect(Inspector& v) override;
};

// A look on a new child object; returns the child.
GameObject* AddLookPart(GameObject& parent, std::string name, MeshShape shape, const Vector3& size,
                        const Color& color, const Vector3& localPosition = Vector3(0.0f));

}  // namespace sf
