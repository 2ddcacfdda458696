// The game's scenes by build index: 0 start-up, 1 to 3 the shop areas, 4 the world map.
#pragma once

namespace sf {

class World;
class Scene;

void BuildStartupScene(Scene& scene);
// The world map: the three shop buildings along a street.
void BuildMap(Scene& scene);
// What opening shop `area` (2 or 3) costs on the map; 0 for the first shop.
int MapShopPrice(int area);
// Registers every scene the game has so far with the world.
void RegisterGameScenes(World& world);
// Starts the game as the app does: the start-up scene with its services (consent, ads, the
// timer), whose loader then opens the area played last, or scene `firstScene` when it is not
// 0. False, after a line, when there is no such scene.
bool StartGame(World& world, int firstScene = 0);

}  // namespace sf
