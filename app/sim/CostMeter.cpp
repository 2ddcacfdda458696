/*
 * Measures a run in stages: Start stamps the wall clock, EndWarmUp takes the baselines for time,
 * allocations and resident memory, Frame files each later tick in a logarithmic histogram, and
 * Stop takes the closing readings. The figures and Json are worked out from those readings, so
 * they describe a run only once Stop has been called. Ticks that arrive before EndWarmUp are
 * dropped, yet the whole-run speed still spans them. Memory is read from the kernel on Linux;
 * elsewhere it is 0, which Json writes as null.
 */
#include "app/sim/CostMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#define SHOPFLOOR_PROC_MEMORY 1
#endif

namespace sf {

uint64_t ResidentBytes() {
#if SHOPFLOOR_PROC_MEMORY
    // Read with plain system calls: a FILE would allocate while the run is measured.
    const int fd = ::open("/proc/self/statm", O_RDONLY);
    if (fd < 0) return 0;
    char text[128];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return 0;
    text[n] = '\0';
    // "size resident shared …" in pages.
    char* p = text;
    // This call only moves p past the size field; the next one starts there and reads the resident
    // count.
    std::strtoull(p, &p, 10);
    const unsigned long long resident = std::strtoull(p, &p, 10);
    return resident * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
#else
    return 0;
#endif
}

uint64_t PeakResidentBytes() {
#if SHOPFLOOR_PROC_MEMORY
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) != 0) return 0;
    return static_cast<uint64_t>(usage.ru_maxrss) * 1024;  // kilobytes on Linux
#else
    return 0;
#endif
}

CostMeter::CostMeter(AllocationCounterFn allocations) : allocations_(allocations) {}

void CostMeter::Start() {
    // Equal stamps make the wall time 0 until Stop, which the divisions below guard against.
    // Without an EndWarmUp, warmStart_ stays at the start of the run.
    start_ = warmStart_ = end_ = std::chrono::steady_clock::now();
}

void CostMeter::EndWarmUp(double simulatedSeconds) {
    warm_ = true;
    warmStart_ = std::chrono::steady_clock::now();
    warmSimStart_ = simulatedSeconds;
    // Both counters start from the same reading, so the first measured frame is not charged with
    // the warm-up's allocations.
    allocWarm_ = allocLast_ = allocations_ ? allocations_() : 0;
    rssWarm_ = ResidentBytes();
}

void CostMeter::Frame(double tickSeconds) {
    if (!warm_) return;
    ++frames_;
    // The floor of 1 ns keeps the logarithm finite for a tick of 0, which the clamp then puts in
    // bucket 0.
    const double ns = std::max(tickSeconds * 1e9, 1.0);
    // A tick of 1,000 ns has log2 9.97; less 6 and times 32 that is 126.9, so bucket 126.
    const double place = (std::log2(ns) - kFirstOctave) * kPerOctave;
    const auto bucket =
        static_cast<size_t>(std::clamp(place, 0.0, static_cast<double>(kBuckets - 1)));
    ++histogram_[bucket];
    if (allocations_) {
        const uint64_t now = allocations_();
        // Counts everything allocated since the previous call, not just what the tick itself
        // allocated.
        const uint64_t inFrame = now - allocLast_;
        allocLast_ = now;
        framesAllocating_ += inFrame > 0;
        mostInAFrame_ = std::max(mostInAFrame_, inFrame);
    }
}

void CostMeter::Stop(double simulatedSeconds) {
    end_ = std::chrono::steady_clock::now();
    simEnd_ = simulatedSeconds;
    if (allocations_) allocTotal_ = allocations_() - allocWarm_;
    rssEnd_ = ResidentBytes();
}

double CostMeter::Percentile(double q) const {
    uint64_t total = 0;
    for (uint64_t n : histogram_) total += n;
    if (total == 0) return 0;
    // The rank is rounded up: the median of 5 frames is the 3rd.
    const auto wanted = static_cast<uint64_t>(std::ceil(q * static_cast<double>(total)));
    uint64_t seen = 0;
    for (size_t i = 0; i < kBuckets; ++i) {
        seen += histogram_[i];
        // Answers with the middle of the bucket on the logarithmic scale, in microseconds: bucket
        // 126 gives 2^(6 + 126.5 / 32) = 991 ns, so 0.991.
        if (seen >= wanted && histogram_[i] > 0)
            return std::exp2(kFirstOctave + (static_cast<double>(i) + 0.5) / kPerOctave) / 1000.0;
    }
    return 0;
}

double CostMeter::SimulatedPerWallSecond() const {
    const double wall = std::chrono::duration<double>(end_ - start_).count();
    return wall > 0 ? simEnd_ / wall : 0;
}

double CostMeter::AllocationsPerFrame() const {
    if (!allocations_) return -1;
    return frames_ ? static_cast<double>(allocTotal_) / static_cast<double>(frames_) : 0;
}

uint64_t CostMeter::MemoryGrowthBytes() const {
    // The values are unsigned, so memory that shrank must be caught before subtracting; it reports
    // 0.
    return rssEnd_ > rssWarm_ ? rssEnd_ - rssWarm_ : 0;
}

nlohmann::json CostMeter::Json() const {
    const double wall = std::chrono::duration<double>(end_ - start_).count();
    const double warmWall = std::chrono::duration<double>(end_ - warmStart_).count();
    nlohmann::json j;
    j["wallSeconds"] = wall;
    j["simulatedSeconds"] = simEnd_;
    j["simulatedPerWallSecond"] = SimulatedPerWallSecond();
    j["afterWarmUp"] = {
        {"fromSimulatedSecond", warmSimStart_},
        {"frames", frames_},
        {"simulatedPerWallSecond", warmWall > 0 ? (simEnd_ - warmSimStart_) / warmWall : 0.0},
        {"frameMedianMicroseconds", MedianFrameMicroseconds()},
        {"frameP99Microseconds", P99FrameMicroseconds()},
    };
    if (allocations_) {
        j["afterWarmUp"]["allocationsPerFrame"] = AllocationsPerFrame();
        j["afterWarmUp"]["allocations"] = allocTotal_;
        j["afterWarmUp"]["framesThatAllocated"] = framesAllocating_;
        j["afterWarmUp"]["mostAllocationsInAFrame"] = mostInAFrame_;
    } else {
        j["afterWarmUp"]["allocationsPerFrame"] = nullptr;  // not counted in this binary
    }
    // Null where the system does not tell (the browser build).
    auto mb = [](uint64_t bytes) {
        return bytes ? nlohmann::json(static_cast<double>(bytes) / (1024.0 * 1024.0))
                     : nlohmann::json(nullptr);
    };
    // Growth can truly be 0, which mb would turn into null, so whether it is known is judged by
    // the end reading.
    const bool known = rssEnd_ > 0;
    j["memory"] = {
        {"peakResidentMB", mb(PeakResidentBytes())},
        {"residentAfterWarmUpMB", mb(rssWarm_)},
        {"residentAtEndMB", mb(rssEnd_)},
        {"growthMB",
         known ? nlohmann::json(static_cast<double>(MemoryGrowthBytes()) / (1024.0 * 1024.0))
               : nlohmann::json(nullptr)},
    };
    return j;
}

}  // namespace sf
