// What lies round a shop area, so that no camera position in the shop looks at a bare
// plane: the road and its pavements in front, a car park and trees at the sides, and the
// stock room behind the back wall with its racks. Looks only: nothing here is walkable or
// solid, and nothing the game reads.
#pragma once

#include "platform/Scene.h"

namespace sf {

void BuildScenery(Scene& scene, GameObject* root);

}  // namespace sf
