// The replaced global operator new of shop-sim and the benchmarks: malloc and free, counting
// every allocation.
#include "app/common/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__GLIBC__)
#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace {
// Constant-initialised, so it already works for allocations made during other files' static
// initialisation, before main.
std::atomic<uint64_t> allocations{0};
std::atomic<bool> tracing{false};

// fetch_add returns the value from before the addition, so adding 1 gives this call its own
// number, starting at 1. Relaxed order is enough: numbers stay unique across threads, and no other
// data is published through the counter.
void Count() {
    const uint64_t n = allocations.fetch_add(1, std::memory_order_relaxed) + 1;
#if defined(__GLIBC__)
    // backtrace() may allocate itself on its first use; the guard keeps that out of the trace.
    thread_local bool inside = false;
    if (!tracing.load(std::memory_order_relaxed) || inside) return;
    inside = true;
    // The line is built on the stack and sent with write(), so reporting an allocation does not
    // come back through operator new.
    char line[64];
    const int len =
        std::snprintf(line, sizeof line, "allocation %llu\n", static_cast<unsigned long long>(n));
    if (len > 0) (void)!write(STDERR_FILENO, line, static_cast<size_t>(len));
    void* frames[32];
    const int depth = backtrace(frames, 32);
    // Writes straight to the descriptor, where backtrace_symbols would have to allocate an array
    // of strings for its result.
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    inside = false;
#else
    (void)n;
    (void)tracing;  // no backtraces in this C library
#endif
}

// malloc(0) may return null, which would look like running out of memory, so a request for zero
// bytes asks for one.
void* Allocate(std::size_t n) {
    Count();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
    Count();
    const auto align = static_cast<std::size_t>(a);
    // aligned_alloc wants a size that is a multiple of the alignment, so n is rounded up: 20 bytes
    // at alignment 16 become 35 / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) {
    return Allocate(n);
}
void* operator new[](std::size_t n) {
    return Allocate(n);
}
// Does its own counting and malloc instead of calling Allocate, which throws; here a failure
// reaches the caller as null.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateAligned(n, a);
}
// free takes blocks from both malloc and aligned_alloc, and accepts null, so the sized and aligned
// forms below can ignore their extra arguments.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace sf {
uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

void TraceAllocations(bool on) {
#if defined(__GLIBC__)
    // Switching off skips the environment check, so it works whatever the variable says by then.
    if (!on) {
        tracing.store(false, std::memory_order_relaxed);
        return;
    }
    if (!std::getenv("SHOPFLOOR_ALLOC_TRACE")) return;
    void* frames[4];
    backtrace(frames, 4);  // loads the unwinder now rather than inside a traced allocation
    tracing.store(true, std::memory_order_relaxed);
#else
    (void)on;
#endif
}
}  // namespace sf
