// Counts heap allocations in the shop-sim executables and the benchmark binary only:
// AllocationCounter.cpp replaces the global operator new there (shop-sim hands the count to
// its reports, the benchmarks report allocations per frame). The library and the tests keep
// the standard one.
#pragma once

#include <cstdint>

namespace sf {

uint64_t AllocationCount();

}  // namespace sf
