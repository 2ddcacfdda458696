// Counts heap allocations in the benchmark binary (the global operator new is replaced in
// AllocationCounter.cpp), so benchmarks can report allocations per frame.
#pragma once

#include <cstdint>

namespace sf::bench {

uint64_t AllocationCount();

}  // namespace sf::bench
