// One whole frame of a busy scene: 200 objects, 100 running routines, 200 running tweens and
// 50 moving bodies among 100 trigger volumes, at 60 frames a second (one physics step in
// most frames, two in some). Reports time per frame and heap allocations per frame after
// warm-up; the goals are under 50 µs and 0 allocations.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/common/AllocationCounter.h"
#include "platform/Collider.h"
#include "platform/Rigidbody.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace sf {
namespace {

// Waits in the different ways the game does: seconds, frames and conditions.
class Ticker : public Component {
public:
    int beats = 0;
    int inside = 0;
    Routine Beat(float seconds) {
        while (true) {
            co_await WaitForSeconds{seconds};
            ++beats;
            co_await NextFrame{};
            co_await WaitUntil{[this] { return beats >= 0; }};
        }
    }
    void OnTriggerEnter(Collider&) override { ++inside; }
    void OnTriggerExit(Collider&) override { --inside; }
};

// Bounces between the walls of the floor, the way a walker turns at the end of an aisle.
class Walker : public Component {
public:
    Rigidbody* body = nullptr;
    void FixedUpdate() override {
        const Vector3 p = transform().Position();
        if ((p.x < 0 && body->velocity.x < 0) || (p.x > 40 && body->velocity.x > 0))
            body->velocity.x = -body->velocity.x;
        if ((p.z < 0 && body->velocity.z < 0) || (p.z > 40 && body->velocity.z > 0))
            body->velocity.z = -body->velocity.z;
    }
};

struct BusyScene {
    World world;

    BusyScene() {
        world.RegisterScene(1, "Busy", [](Scene& s) {
            Random& r = s.world.random;
            for (int i = 0; i < 100; ++i) {  // trigger volumes, each with a routine
                GameObject* v = s.CreateObject("Volume");
                v->transform.SetPosition({4.0f * (i % 10), 1, 4.0f * (i / 10)});
                auto* box = v->AddComponent<BoxCollider>();
                box->size = {2, 2, 2};
                box->isTrigger = true;
                v->AddComponent<Ticker>();
            }
            for (int i = 0; i < 50; ++i) {  // moving bodies
                GameObject* b = s.CreateObject("Walker");
                b->transform.SetPosition({r.Range(0.0f, 40.0f), 1, r.Range(0.0f, 40.0f)});
                b->AddComponent<SphereCollider>()->radius = 0.4f;
                auto* body = b->AddComponent<Rigidbody>();
                body->velocity = {r.Range(-4.0f, 4.0f), 0, r.Range(-4.0f, 4.0f)};
                b->AddComponent<Walker>()->body = body;
            }
            for (int i = 0; i < 50; ++i) s.CreateObject("Prop");  // 200 objects in all
        });
        world.LoadSceneNow(1);
        std::vector<Ticker*> tickers;
        world.FindObjectsOfType(tickers);
        for (size_t i = 0; i < tickers.size(); ++i)
            tickers[i]->StartRoutine(tickers[i]->Beat(0.1f + 0.01f * static_cast<float>(i % 20)));
        std::vector<GameObject*> props;
        world.ForEachObject([&](GameObject* g) {
            if (g->name == "Prop" || g->name == "Volume") props.push_back(g);
        });
        TweenManager& tweens = world.Tweens();
        for (size_t i = 0; i < 200; ++i) {  // 200 endless tweens of several kinds
            GameObject* target = props[i % props.size()];
            switch (i % 4) {
                case 0:
                    tweens.Scale(target, 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo);
                    break;
                case 1:
                    tweens.MoveY(target, 2.0f, 0.7f).SetLoops(-1, LoopType::Yoyo);
                    break;
                case 2:
                    tweens.Rotate(target, {0, 360, 0}, 1.0f, RotateMode::FullTurn)
                        .SetLoops(-1, LoopType::Restart);
                    break;
                default:
                    tweens.Scale(target, 0.9f, 0.3f).SetLoops(-1, LoopType::Yoyo).SetId("pulse");
                    break;
            }
        }
    }
};

void BM_BusyFrame(benchmark::State& state) {
    BusyScene scene;
    const int64_t frame = kTicksPerSecond / 60;
    for (int i = 0; i < 600; ++i) scene.world.Tick(frame);  // warm-up: pools and lists grown
    const uint64_t before = AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        scene.world.Tick(frame);
        ++frames;
    }
    const uint64_t allocations = AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames > 0 ? frames : 1);
    state.counters["routines"] = static_cast<double>(scene.world.Routines().RunningCount());
    state.counters["tweens"] = static_cast<double>(scene.world.Tweens().ActiveCount());
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sf
