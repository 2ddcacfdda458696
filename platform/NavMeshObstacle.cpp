// NavMeshObstacle: designer fields only; the navigation system reads them when baking.
#include "platform/NavMeshObstacle.h"

#include "platform/Inspector.h"

namespace sf {

void NavMeshObstacle::Inspect(Inspector& v) {
    v.Field("center", center);
    v.Field("size", size);
}

}  // namespace sf
