// Shop area 1 in full swing: all eight shelves bought, the eight assistants at work,
// both spawners at 3 s, a cashier serving and collecting, 30 customers on the floor, shelves
// restocked as assistants would. Reports time per frame (median and
// 99th percentile over a minute of play), heap allocations per frame after warm-up, and
// simulated seconds per wall second. The second entry plays the same minute with a tutorial
// step on screen, its instruction typed again every two seconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/common/AllocationCounter.h"
#include "app/common/BusyShop.h"
#include "core/Constants.h"
#include "core/DataManager.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/ui/Text.h"
#include "player/PlayerManager.h"
#include "progression/TutorialManager.h"
#include "scenes/Scenes.h"

namespace sf {
namespace {

struct BusyShop {
    World world;

    BusyShop() {
        RegisterGameScenes(world);
        world.LoadSceneNow(1);  // the first-run reset, then a saved game in full swing
        for (int i = 0; i < 2; ++i) Tick();
        FillTheShop(world);
        for (int i = 0; i < 2; ++i) Tick();
    }

    void Tick() { world.Tick(kTicksPerSecond / 60); }
};

// Shows step 1 (the area is the first shop, so the tutorial runs in it).
void ShowTutorialStep(World& world) {
    world.GetServices().Saves().SetInt(Constants::TutorialIndex, 1);
    DataManager::Instance->player->tutorial->PlayTutorial(1);
}

// Types the step's instruction again from its first letter.
void RetypeTutorialStep() {
    TutorialManager& t = *DataManager::Instance->player->tutorial;
    t.StartRoutine(
        t.Textanimation(t.InstructionText, Constants::SecondTutorialText, 0.015f, false, false));
}

void RunFullShop(benchmark::State& state, bool tutorialStep) {
    BusyShop shop;
    // Warm-up: three minutes, until the floor is full and the customer pool has grown to what
    // 30 customers at once need (the pool rule makes a few more than 30).
    constexpr int kWarmUp = 60 * 180;
    for (int i = 0; i < kWarmUp; ++i) {
        if (tutorialStep && i == kWarmUp - 60 * 10) ShowTutorialStep(shop.world);
        KeepBusy(shop.world, i);
        shop.Tick();
    }
    constexpr int kFrames = 60 * 60;
    constexpr int kRetypeEvery = 120;  // frames: the text takes about 0.4 s, OK comes 1 s later
    std::vector<double> times(kFrames);
    double wall = 0, customers = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCount();
        for (int i = 0; i < kFrames; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            if (tutorialStep && i % kRetypeEvery == 0) RetypeTutorialStep();
            KeepBusy(shop.world, i);
            shop.Tick();
            times[static_cast<size_t>(i)] =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count();
            customers += CustomersOnTheFloor();
        }
        allocations += AllocationCount() - before;
        for (double t : times) wall += t;
    }
    std::sort(times.begin(), times.end());
    const double runs = static_cast<double>(state.iterations());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[times.size() * 99 / 100];
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / (kFrames * runs);
    state.counters["sim_s_per_wall_s"] = (kFrames * runs / 60.0) / (wall * 1e-6);
    state.counters["customers"] = customers / (kFrames * runs);
    if (tutorialStep)
        state.counters["step_on_screen"] = DataManager::Instance->player->tutorial->StepOnScreen();
}

void BM_FullShopFrame(benchmark::State& state) {
    RunFullShop(state, false);
}
BENCHMARK(BM_FullShopFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FullShopFrameWithTutorialStep(benchmark::State& state) {
    RunFullShop(state, true);
}
BENCHMARK(BM_FullShopFrameWithTutorialStep)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace sf

namespace sf {
namespace {

// The same shop left to itself: nobody playing, the eight assistants restocking for real,
// the cashier serving, both spawners at 3 s. Frame times over ten minutes after a
// three-minute warm-up.
void BM_ShopRunsItself(benchmark::State& state) {
    World world;
    RegisterGameScenes(world);
    world.LoadSceneNow(1);
    for (int i = 0; i < 2; ++i) world.Tick(kTicksPerSecond / 60);
    FillTheShop(world);
    for (int i = 0; i < 60 * 180; ++i) world.Tick(kTicksPerSecond / 60);
    constexpr int kFrames = 60 * 600;
    std::vector<double> times(kFrames);
    double wall = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCount();
        for (int i = 0; i < kFrames; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            world.Tick(kTicksPerSecond / 60);
            times[static_cast<size_t>(i)] =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count();
        }
        allocations += AllocationCount() - before;
        for (double t : times) wall += t;
    }
    std::sort(times.begin(), times.end());
    const double runs = static_cast<double>(state.iterations());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[times.size() * 99 / 100];
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / (kFrames * runs);
    state.counters["sim_s_per_wall_s"] = (kFrames * runs / 60.0) / (wall * 1e-6);
    state.counters["customers"] = CustomersOnTheFloor();
}
BENCHMARK(BM_ShopRunsItself)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace sf
