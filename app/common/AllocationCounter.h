// Counts heap allocations in the shop-sim executables and the benchmark binary only:
// AllocationCounter.cpp replaces the global operator new there (shop-sim hands the count to
// its reports, the benchmarks report allocations per frame). The library and the tests keep
// the standard one.
#pragma once

#include <cstdint>

namespace sf {

uint64_t AllocationCount();

// With SHOPFLOOR_ALLOC_TRACE set in the environment, every allocation while the trace is on
// writes its number and a raw backtrace to stderr (`addr2line -f -C -e <exe>` reads the
// offsets). For finding what allocates in a running scene; does nothing otherwise.
void TraceAllocations(bool on);

}  // namespace sf
