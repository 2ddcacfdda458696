// NavMeshSurface: designer fields only; the navigation system reads them when baking.
#include "platform/NavMeshSurface.h"

#include "platform/Inspector.h"

namespace sf {

void NavMeshSurface::Inspect(Inspector& v) {
    v.Field("center", center);
    v.Field("size", size);
    v.Field("agentRadius", agentRadius);
    v.Field("agentHeight", agentHeight);
    v.Field("agentClimb", agentClimb);
    v.Field("cellSize", cellSize);
}

}  // namespace sf
