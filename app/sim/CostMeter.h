// What a run costs: wall time per frame (median and 99th percentile from a histogram, so an
// eight-hour run keeps no list of frames), simulated seconds per wall second, heap
// allocations per frame after the warm-up, and the process's memory. Records nothing on the
// heap while it measures.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace sf {

// Counts the process's heap allocations so far; null where nobody counts them.
using AllocationCounterFn = uint64_t (*)();

// Resident memory now and at its peak, in bytes; 0 where the system does not say.
uint64_t ResidentBytes();
uint64_t PeakResidentBytes();

class CostMeter {
public:
    explicit CostMeter(AllocationCounterFn allocations = nullptr);

    // The run's wall clock starts.
    void Start();
    // From here on frames count towards the figures: the pools have grown, caches are warm.
    void EndWarmUp(double simulatedSeconds);
    bool WarmedUp() const { return warm_; }
    // One frame: the wall seconds of the game's tick; call after the frame's other work too,
    // so that its allocations count.
    void Frame(double tickSeconds);
    // The run ends at this simulated time.
    void Stop(double simulatedSeconds);

    double MedianFrameMicroseconds() const { return Percentile(0.5); }
    double P99FrameMicroseconds() const { return Percentile(0.99); }
    double SimulatedPerWallSecond() const;  // over the whole run
    double AllocationsPerFrame() const;     // after the warm-up; -1 when not counted
    uint64_t MemoryGrowthBytes() const;     // resident, from the end of the warm-up to the end

    nlohmann::json Json() const;

private:
    // 32 buckets per doubling from 64 ns up: within 2.2 % of the true time.
    static constexpr int kPerOctave = 32;
    static constexpr int kFirstOctave = 6;
    static constexpr size_t kBuckets = 32 * 30;
    double Percentile(double q) const;

    AllocationCounterFn allocations_;
    std::array<uint64_t, kBuckets> histogram_{};
    std::chrono::steady_clock::time_point start_, warmStart_, end_;
    bool warm_ = false;
    double warmSimStart_ = 0, simEnd_ = 0;
    uint64_t frames_ = 0;  // after the warm-up
    uint64_t allocWarm_ = 0, allocLast_ = 0, allocTotal_ = 0;
    uint64_t framesAllocating_ = 0, mostInAFrame_ = 0;
    uint64_t rssWarm_ = 0, rssEnd_ = 0;
};

}  // namespace sf
