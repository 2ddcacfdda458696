// The scene changes and the map: the wall time of building a shop scene (entered from the
// map) and of building the map (left to from a shop), the loader's designed delay not
// included; and the map in steady state with about twenty pedestrians walking, in time and
// heap allocations per frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/common/AllocationCounter.h"
#include "core/Keys.h"
#include "map/MapCustomerSpawner.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "scenes/Scenes.h"

namespace sf {
namespace {

constexpr int64_t kFrame = kTicksPerSecond / 60;

// A world whose three shops were each entered once (their first-run reloads done).
struct Game {
    World world;
    Game() {
        RegisterGameScenes(world);
        for (int area = 1; area <= 3; ++area) {
            world.LoadSceneNow(area);
            for (int i = 0; i < 3; ++i) world.Tick(kFrame);
        }
        for (int area = 2; area <= 3; ++area)
            world.GetServices().Prefs().SetInt(Keys::AreaOpened.For(area), 1);
    }
};

// Times LoadSceneNow(to) after `from` was loaded; the build itself, as the loader's load at
// the end of a frame runs it.
void SceneBuild(benchmark::State& state, int from, int to) {
    Game game;
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.world.LoadSceneNow(from);
        game.world.Tick(kFrame);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        game.world.LoadSceneNow(to);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
    }
    state.counters["build_ms"] = total / static_cast<double>(state.iterations());
}

void BM_MapBuildFromAShop(benchmark::State& state) {
    SceneBuild(state, 2, 4);
}
BENCHMARK(BM_MapBuildFromAShop)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ShopBuildFromTheMap(benchmark::State& state) {
    SceneBuild(state, 4, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ShopBuildFromTheMap)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// All three shops open and one pedestrian every 0.45 s: the walks take 7 to 14 s, so about
// twenty are out at a time.
void BM_MapWithPedestrians(benchmark::State& state) {
    Game game;
    World& w = game.world;
    w.LoadSceneNow(4);
    auto* spawner = w.FindObjectOfType<MapCustomerSpawner>();
    spawner->spawnTime = 0.45f;
    for (int i = 0; i < 60 * 60; ++i) w.Tick(kFrame);  // a minute: the walks reach their doors
    constexpr int kFrames = 60 * 60;
    double walking = 0, wall = 0;
    uint64_t allocations = 0, framesThatAllocated = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            const uint64_t before = AllocationCount();
            const auto t0 = std::chrono::steady_clock::now();
            w.Tick(kFrame);
            wall += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                        .count();
            const uint64_t made = AllocationCount() - before;
            allocations += made;
            framesThatAllocated += made > 0;
            walking += spawner->Walking();
        }
    }
    const double frames = kFrames * static_cast<double>(state.iterations());
    state.counters["pedestrians"] = walking / frames;
    state.counters["frame_us"] = wall / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["frames_that_allocated"] = static_cast<double>(framesThatAllocated);
}
BENCHMARK(BM_MapWithPedestrians)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace sf
