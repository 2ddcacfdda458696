/*
 * Moves the player once, at start-up, to the spawn position of the building whose area was left
 * last.
 */
#include "map/MapControl.h"

#include "core/AreaLoader.h"
#include "core/Wiring.h"
#include "map/MapBuildingControl.h"

namespace sf {

void MapControl::Awake() {
    if (!Player || mapBuildings.empty()) {
        WiringFault("map", "the map has no player or no buildings to place it at");
        return;
    }
    // Areas count from 1 and elements from 0: previousArea 3 gives element 2, while 0 gives -1 and
    // falls back to the first building.
    int k = AreaLoader::instance ? AreaLoader::instance->previousArea - 1 : 0;
    if (k < 0 || k >= static_cast<int>(mapBuildings.size())) k = 0;
    const MapBuildingControl* building = mapBuildings[static_cast<size_t>(k)];
    if (!building || !building->SpawnPosition) {
        WiringFault("map", "a map building has no spawn position");
        return;
    }
    const Vector3 at = building->SpawnPosition->Position();
    // Only x and z are taken over; the player keeps its own height.
    Vector3 p = Player->transform.Position();
    p.x = at.x;
    p.z = at.z;
    Player->transform.SetPosition(p);
}

}  // namespace sf
