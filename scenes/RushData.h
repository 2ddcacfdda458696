// Level data of rush hour: the rush button and the golden vignette on the shop's screen, the
// rush manager, and the rule of when rushes are offered.
#pragma once

namespace sf {

class Canvas;
class DataManager;
class RushManager;
class Scene;
struct AreaDesign;

RushManager* BuildRush(Scene& scene, const AreaDesign& design, DataManager& data, Canvas& hud);

}  // namespace sf
