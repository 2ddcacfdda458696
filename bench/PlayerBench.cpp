// Area 1 with the player running in circles under the finger, carrying a stack of 20, while
// bills fly to it from the counter: time and heap allocations per frame once the pools are
// filled. Goal: 0 allocations per frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/common/AllocationCounter.h"
#include "money/MoneyManager.h"
#include "platform/World.h"
#include "player/PlayerManager.h"
#include "scenes/Scenes.h"
#include "store/ObjectPoolerControl.h"

namespace sf {
namespace {

struct RunningPlayer {
    World world;
    PlayerManager* player = nullptr;
    int frame = 0;

    RunningPlayer() {
        RegisterGameScenes(world);
        world.LoadSceneNow(0);
        for (int i = 0; i < 4; ++i) Tick();
        player = world.FindObjectOfType<PlayerManager>();
        player->capacity = 40;
        for (int i = 0; i < 20; ++i)
            player->Spawn(ProductType::Type02);  // milk: no shelf to unload on
        player->transform().SetPosition({0, 0, -4});
        world.input.QueuePointer({PointerPhase::Down, {360, 500}, 0});
    }

    void Tick() { world.Tick(kTicksPerSecond / 60); }

    void Frame() {
        // The finger circles the anchor once every two seconds: the player runs in circles.
        const float a = static_cast<float>(frame) * 6.2831853f / 120.0f;
        world.input.QueuePointer(
            {PointerPhase::Move, {360 + 60 * std::cos(a), 500 + 60 * std::sin(a)}, 0});
        if (frame % 15 == 0) {  // four bills a second leave the desk
            MoneyManager* bill = ObjectPoolerControl::Instance->moneyPooler->PoolAItem();
            bill->gameObject->SetActive(true);
            bill->transform().SetPosition(player->transform().Position() + Vector3(3, 1, 0));
            bill->fastMove = true;
            bill->SendToPlayer(&player->transform(), true, 0.5f);
        }
        ++frame;
        Tick();
    }
};

void BM_PlayerRunningWithBills(benchmark::State& state) {
    RunningPlayer scene;
    for (int i = 0; i < 600; ++i) scene.Frame();  // warm-up: pools, tween slots, lists grown
    const uint64_t before = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        scene.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(frames ? frames : 1);
    state.counters["stack"] = static_cast<double>(scene.player->Inventory.size());
}
BENCHMARK(BM_PlayerRunningWithBills)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sf
