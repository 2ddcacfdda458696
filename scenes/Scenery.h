// What lies round a shop area, so that no camera position in the shop looks at a bare
// plane: the road and its pavements in front, a car park and trees at the sides, and the
// stock room behind the back wall with its racks. Looks only: nothing here is walkable or
// solid, and nothing the game reads.
#pragma once

#include "platform/Look.h"
#include "platform/Scene.h"

namespace sf {

void BuildScenery(Scene& scene, GameObject* root);

// Single pieces, for the map's street too: a tree (`scale` 1 is about 4 m tall) and a parked
// car facing +z.
void Tree(Scene& s, GameObject* root, const Vector3& at, float scale);
void Car(Scene& s, GameObject* root, const Vector3& at, const Color& c);

}  // namespace sf
