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
#include "money/CashManager.h"
#include "orders/TruckManager.h"
#include "platform/EventLogAnalytics.h"
#include "platform/LocalAdService.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "player/PlayerManager.h"
#include "progression/TutorialManager.h"
#include "rush/RushManager.h"
#include "scenes/Scenes.h"
#include "services/AdCanvasControl.h"
#include "services/AdsManager.h"
#include "staff/HireManager.h"
#include "store/ShelfUnlockManager.h"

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

// Times `frame(i)` for `frames` frames in each benchmark iteration and reports the frame
// median and 99th percentile, the heap allocations per frame and the simulated seconds per
// wall second (60 frames a simulated second); returns how many frames were measured. With
// SHOPFLOOR_ALLOC_TRACE set, each allocation in the measured frames prints its backtrace.
template <typename Frame>
double TimeFrames(benchmark::State& state, int frames, Frame&& frame) {
    std::vector<double> times(static_cast<size_t>(frames));
    double wall = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = AllocationCount();
        TraceAllocations(true);
        for (int i = 0; i < frames; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            frame(i);
            times[static_cast<size_t>(i)] =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count();
        }
        TraceAllocations(false);
        allocations += AllocationCount() - before;
        for (double t : times) wall += t;
    }
    std::sort(times.begin(), times.end());
    const double measured = frames * static_cast<double>(state.iterations());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[times.size() * 99 / 100];
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / measured;
    state.counters["sim_s_per_wall_s"] = (measured / 60.0) / (wall * 1e-6);
    return measured;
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
    double customers = 0;
    const double measured = TimeFrames(state, kFrames, [&](int i) {
        if (tutorialStep && i % kRetypeEvery == 0) RetypeTutorialStep();
        KeepBusy(shop.world, i);
        shop.Tick();
        customers += CustomersOnTheFloor();
    });
    state.counters["customers"] = customers / measured;
    if (tutorialStep)
        state.counters["step_on_screen"] = DataManager::Instance->player->tutorial->StepOnScreen();
}

void BM_FullShopFrame(benchmark::State& state) {
    RunFullShop(state, false);
}
BENCHMARK(BM_FullShopFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same shop started as the app starts (the start-up scene, consent, the services that
// ship) with the banner up and the interstitial countdown coming every few seconds; an
// interstitial that follows is closed as soon as it may be, and its frames are not counted.
// Counts the heap allocations of the frames on which the countdown and the banner are up.
void BM_FullShopFrameWithCountdownAndBanner(benchmark::State& state) {
    World world;
    Services& services = world.GetServices();
    ServiceSettings settings;
    settings.consentDialog = ConsentDialogState::DoesNotApply;
    services.UseSettings(settings);
    auto ads = std::make_unique<LocalAdService>(world, settings);
    LocalAdService& house = *ads;
    services.UseAds(std::move(ads));
    services.UseAnalytics(std::make_unique<EventLogAnalytics>("", 50));
    RegisterGameScenes(world);
    auto tick = [&] { world.Tick(kTicksPerSecond / 60); };
    world.LoadSceneNow(1);  // the first-run reset
    for (int i = 0; i < 2; ++i) tick();
    FillTheShop(world);
    services.Prefs().SetInt(Constants::CurrentArea, 1);
    world.LoadSceneNow(0);
    for (int i = 0; i < 60 * 10; ++i) tick();     // the loading screen, consent, the banner
    AdsManager::instance->InterstitialDelay = 8;  // a countdown up most of the time
    auto countdownUp = [] {
        const AdCanvasControl* c = AdCanvasControl::Instance;
        return c && c->gameObject->ActiveSelf() && c->canvasGroup->alpha > 0;
    };
    auto frame = [&](int i) {
        if (house.CanClose()) house.Close();
        KeepBusy(world, i);
        tick();
    };
    for (int i = 0; i < 60 * 180; ++i) frame(i);
    uint64_t allocations = 0, counted = 0;
    for (auto _ : state) {
        for (int i = 0; i < 60 * 60; ++i) {
            const bool up = countdownUp() && house.IsBannerShown() && !house.IsShowing();
            const uint64_t before = AllocationCount();
            frame(i);
            if (!up || !countdownUp() || house.IsShowing()) continue;
            allocations += AllocationCount() - before;
            ++counted;
        }
    }
    state.counters["countdown_frames"] = static_cast<double>(counted);
    state.counters["allocs_per_frame"] =
        counted ? static_cast<double>(allocations) / static_cast<double>(counted) : -1;
    state.counters["interstitials"] = house.Shows(AdFormat::Interstitial);
}
BENCHMARK(BM_FullShopFrameWithCountdownAndBanner)->Unit(benchmark::kMillisecond)->Iterations(1);
// The same shop with a delivery truck waiting at its hold with an order (honking, its
// pointer following) and a rush hour running the whole minute (golden money, the vignette's
// pulse, the countdown), started again whenever it ends.
void BM_TruckAndRushFrame(benchmark::State& state) {
    BusyShop shop;
    auto keepRushing = [] {
        if (RushManager::instance && !RushManager::instance->rush)
            RushManager::instance->Rush(false);
    };
    TruckManager::instance->UpperInventory = true;
    TruckManager::instance->CallDeliveryTruck();
    for (int i = 0; i < 60 * 180; ++i) {
        KeepBusy(shop.world, i);
        keepRushing();
        shop.Tick();
    }
    bool waiting = true;
    double rushing = 0, customers = 0;  // frames in a rush, customers a frame
    const double measured = TimeFrames(state, 60 * 60, [&](int i) {
        KeepBusy(shop.world, i);
        keepRushing();
        shop.Tick();
        waiting = waiting && TruckManager::instance->TruckPresent();
        rushing += RushManager::instance->rush ? 1 : 0;
        customers += CustomersOnTheFloor();
    });
    state.counters["customers"] = customers / measured;
    state.counters["truck_waiting"] = waiting ? 1 : 0;
    state.counters["rush_share"] = rushing / measured;  // of the frames measured
}
BENCHMARK(BM_TruckAndRushFrame)->Unit(benchmark::kMillisecond)->Iterations(1);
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
    TimeFrames(state, 60 * 600, [&](int) { world.Tick(kTicksPerSecond / 60); });
    state.counters["customers"] = CustomersOnTheFloor();
}
BENCHMARK(BM_ShopRunsItself)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace sf

namespace sf {
namespace {

// Purchases in a fresh first shop, as the player makes them: every shelf bought in turn,
// then an assistant hired for each, with the two seconds of play after each one. A purchase
// saves, sends its event, wakes the shelf or the assistant and its effects; none of it may
// allocate. Reports allocations per purchase (the call and its frames) and the frames that
// allocated.
void BM_PurchaseFrames(benchmark::State& state) {
    World world;
    RegisterGameScenes(world);
    world.LoadSceneNow(1);
    auto tick = [&world] { world.Tick(kTicksPerSecond / 60); };
    for (int i = 0; i < 60 * 10; ++i) tick();
    DataManager* data = DataManager::Instance;
    if (!data || !CashManager::instance) {
        state.SkipWithError("no area state");
        return;
    }
    CashManager::instance->UpdateMoney(10'000'000);
    uint64_t allocations = 0, framesAllocating = 0;
    int purchases = 0;
    auto counted = [&](auto&& buy) {
        uint64_t last = AllocationCount();
        buy();
        for (int i = 0; i < 120; ++i) {
            tick();
            const uint64_t now = AllocationCount();
            framesAllocating += now > last;
            allocations += now - last;
            last = now;
        }
        ++purchases;
    };
    for (auto _ : state) {
        for (ShelfUnlockManager* spot : data->unlockers)
            if (spot && spot->gameObject->ActiveInHierarchy())
                counted([spot] { spot->SpawnShelf(); });
        if (HireManager* hire = data->hireManagerArea01)
            for (int i = 0; i < kProductCount; ++i) {
                const auto type = static_cast<ShelfType>(i);
                if (data->ShelfUnlocked(ProductTypeOf(type)))
                    counted([hire, type] { hire->UnlockAsst(type); });
            }
    }
    state.counters["purchases"] = purchases;
    state.counters["allocs_per_purchase"] =
        purchases ? static_cast<double>(allocations) / purchases : -1;
    state.counters["frames_that_allocated"] = static_cast<double>(framesAllocating);
}
BENCHMARK(BM_PurchaseFrames)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace sf
