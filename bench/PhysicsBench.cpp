// Physics step cost: moving bodies among trigger volumes, the shop floor's busy case (the
// player, customers and assistants walking through shelves, piles and counters). Target:
// 50 bodies among 100 volumes well under 50 µs a step.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Collider.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "platform/World.h"

namespace sf {
namespace {

// Counts what it is inside, as the game's trigger handlers do, so dispatch is measured too.
class Counter : public Component {
public:
    int inside = 0;
    int stays = 0;
    void OnTriggerEnter(Collider&) override { ++inside; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { --inside; }
};

// A floor of volumes in a square grid 4 units apart, with bodies walking across it in all
// directions; the bodies turn back every 100 steps so they stay on the floor.
struct Crowd {
    World world;
    std::vector<Rigidbody*> bodies;

    Crowd(int bodyCount, int volumeCount) {
        world.RegisterScene(1, "Bench", [&](Scene& s) {
            int side = 1;
            while (side * side < volumeCount) ++side;
            for (int i = 0; i < volumeCount; ++i) {
                GameObject* v = s.CreateObject("Volume");
                v->transform.SetPosition({4.0f * (i % side), 1, 4.0f * (i / side)});
                auto* box = v->AddComponent<BoxCollider>();
                box->size = {2, 2, 2};
                box->isTrigger = true;
                v->AddComponent<Counter>();
            }
            const float extent = 4.0f * side;
            for (int i = 0; i < bodyCount; ++i) {
                GameObject* b = s.CreateObject("Walker");
                b->transform.SetPosition(
                    {s.world.random.Range(0.0f, extent), 1, s.world.random.Range(0.0f, extent)});
                b->AddComponent<SphereCollider>()->radius = 0.4f;
                auto* body = b->AddComponent<Rigidbody>();
                body->velocity = {s.world.random.Range(-4.0f, 4.0f), 0,
                                  s.world.random.Range(-4.0f, 4.0f)};
                b->AddComponent<Counter>();
                bodies.push_back(body);
            }
        });
        world.LoadSceneNow(1);
    }

    void Turn() {
        for (Rigidbody* b : bodies) b->velocity = -b->velocity;
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    PhysicsWorld& physics = crowd.world.Physics();
    for (int i = 0; i < 200; ++i) physics.Step(kFixedDeltaTime);  // warm the lists up
    int step = 0;
    for (auto _ : state) {
        physics.Step(kFixedDeltaTime);
        if (++step % 100 == 0) crowd.Turn();
    }
    state.counters["pairs"] = static_cast<double>(physics.PairCount());
}
BENCHMARK(BM_PhysicsStep)
    ->ArgNames({"bodies", "volumes"})
    ->Args({50, 100})
    ->Args({100, 200})
    ->Args({200, 400})
    ->Unit(benchmark::kMicrosecond);

// The same crowd through the whole frame loop: one physics step per frame.
void BM_FrameWithOnePhysicsStep(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (int i = 0; i < 200; ++i) crowd.world.Tick(kTicksPerSecond / 50);
    int step = 0;
    for (auto _ : state) {
        crowd.world.Tick(kTicksPerSecond / 50);
        if (++step % 100 == 0) crowd.Turn();
    }
}
BENCHMARK(BM_FrameWithOnePhysicsStep)
    ->ArgNames({"bodies", "volumes"})
    ->Args({50, 100})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sf
