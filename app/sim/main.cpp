// shop-sim: runs the game headless on simulated time.
#include <cstdio>

#include "platform/World.h"
#include "scenes/Scenes.h"

int main() {
    sf::World world;
    sf::RegisterGameScenes(world);
    world.LoadSceneNow(0);
    for (int i = 0; i < 60; ++i) world.Tick(sf::kTicksPerSecond / 60);
    std::printf("{\"frames\": %llu}\n", static_cast<unsigned long long>(world.time.frameCount));
    return 0;
}
