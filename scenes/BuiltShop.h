// A saved game with a shop area fully built, for the benchmarks, the soak and the drawing
// checks: every shelf and assistant bought, both spawners at `spawnSeconds`, the cashier
// hired, the tutorial done and the next shop open (so the cashier collects the desk).
#pragma once

namespace sf {

class World;

// Writes that state to the world's stores; the area shows it the next time it loads. Call it
// after a first entry of the area, whose reset would otherwise overwrite it.
void WriteBuiltShop(World& world, int area, float spawnSeconds);

}  // namespace sf
