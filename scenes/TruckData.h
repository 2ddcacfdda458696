// Level data of the delivery truck: its model, its trip, its order display and the pointer
// to it on the shop's screen.
#pragma once

#include "platform/Math.h"

namespace sf {

class Canvas;
class DataManager;
class Scene;
class ShelfManager;
class Transform;
class TruckManager;
class TutorialManager;
struct AreaDesign;

struct TruckLinks {
    DataManager* data = nullptr;
    TutorialManager* tutorial = nullptr;
    ShelfManager* const* shelves = nullptr;  // eight, in product order
    Transform* player = nullptr;
    Canvas* hud = nullptr;  // the pointer goes on this screen canvas
};

TruckManager* BuildTruck(Scene& scene, const AreaDesign& design, const TruckLinks& links);

}  // namespace sf
