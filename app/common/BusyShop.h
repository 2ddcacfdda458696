// Shop area 1 in full swing, for the drawing benchmarks: a saved game with every shelf and
// assistant, spawners at their fastest and a cashier, kept stocked and at about 30
// customers on the floor.
#pragma once

namespace sf {

class World;

inline constexpr int kBusyShopCustomers = 30;

// Writes the saved game and loads area 1 from it (call after a first entry of area 1).
void FillTheShop(World& world);
// Once a frame: restocks the shelves every 20 frames and tops the customers up every 30.
void KeepBusy(World& world, int frame);
int CustomersOnTheFloor();

}  // namespace sf
