// Counts heap allocations in the shop-sim executable only: AllocationCounter.cpp replaces
// the global operator new there, and main hands AllocationCount to the reports. The library
// and the tests keep the standard one.
#pragma once

#include <cstdint>

namespace sf::sim {

uint64_t AllocationCount();

}  // namespace sf::sim
