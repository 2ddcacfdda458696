// Tween update cost: 200 tweens running at once (a busy shop has about a hundred: pulses,
// bills jumping, items flying to shelves), and the same with short tweens being made and
// finishing every frame. Also reports heap allocations per frame, which must be 0.
#include <benchmark/benchmark.h>

#include <vector>

#include "app/common/AllocationCounter.h"
#include "platform/Tween.h"
#include "platform/World.h"

namespace sf {
namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;

// `count` objects, each with an endless tween of one of the common kinds.
struct Floor {
    World world;
    std::vector<GameObject*> objects;

    explicit Floor(int count) {
        TweenManager& tweens = world.Tweens();
        for (int i = 0; i < count; ++i) {
            GameObject* go = world.CreateObject("Item");
            go->transform.SetPosition({static_cast<float>(i), 0, 0});
            objects.push_back(go);
            switch (i % 4) {
                case 0:
                    tweens.Scale(go, 1.05f, 0.4f).SetLoops(-1, LoopType::Yoyo);
                    break;
                case 1:
                    tweens.MoveY(go, 1, 0.5f)
                        .SetRelative()
                        .SetEase(Ease::InBack)
                        .SetLoops(-1, LoopType::Yoyo);
                    break;
                case 2:
                    tweens.LocalRotate(go, {0, 360, 0}, 1.0f, RotateMode::FullTurn)
                        .SetEase(Ease::Linear)
                        .SetLoops(-1);
                    break;
                case 3: {
                    TweenSequence seq = tweens.Sequence();
                    seq.Append(tweens.Scale(go, 1.05f, 0.2f)).Append(tweens.Scale(go, 1.0f, 0.2f));
                    seq.PrependInterval(0.75f);
                    seq.SetLoops(-1).SetId("pulse");
                    break;
                }
            }
        }
    }
};

void BM_TweenUpdate(benchmark::State& state) {
    Floor floor(static_cast<int>(state.range(0)));
    TweenManager& tweens = floor.world.Tweens();
    for (int i = 0; i < 120; ++i) tweens.Update(kFrameSeconds, kFrameSeconds);
    const uint64_t before = AllocationCount();
    for (auto _ : state) tweens.Update(kFrameSeconds, kFrameSeconds);
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TweenUpdate)->ArgName("tweens")->Arg(200);

// Every frame 4 jumps of 0.25 s start and as many finish, on top of the running tweens.
void BM_TweenChurn(benchmark::State& state) {
    Floor floor(static_cast<int>(state.range(0)));
    TweenManager& tweens = floor.world.Tweens();
    int done = 0;
    int next = 0;
    auto frame = [&] {
        for (int k = 0; k < 4; ++k) {
            GameObject* go = floor.objects[static_cast<size_t>(next++) % floor.objects.size()];
            tweens.Jump(go, go->transform.Position(), 1.0f, 1, 0.25f)
                .SetId("bill")
                .OnComplete([&done] { ++done; });
        }
        tweens.Update(kFrameSeconds, kFrameSeconds);
    };
    for (int i = 0; i < 120; ++i) frame();
    const uint64_t before = AllocationCount();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
    state.counters["running"] = static_cast<double>(tweens.ActiveCount());
    benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_TweenChurn)->ArgName("tweens")->Arg(200);

}  // namespace
}  // namespace sf
