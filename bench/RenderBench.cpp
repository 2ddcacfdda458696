// The renderer's CPU side on shop area 1 in full swing (every shelf and assistant, a cashier,
// about 30 customers): walking the scene into batches, shadows and interface quads, and
// handing them to a device that only counts (no GL). Reports time per frame, draw calls and
// heap allocations per frame after warm-up; the goals are well under a millisecond and 0
// allocations. The GPU's share is measured by `shopfloor --bench`.
#include <benchmark/benchmark.h>

#include "app/common/AllocationCounter.h"
#include "app/common/BusyShop.h"
#include "app/common/GameArt.h"
#include "platform/World.h"
#include "platform/gl/Renderer.h"
#include "scenes/Scenes.h"

namespace sf {
namespace {

class CountingDevice : public RenderDevice {
public:
    int CreateMesh(const MeshData&) override { return meshes++; }
    void SetAtlas(int, int, const uint8_t*) override {}
    void BeginFrame(const FrameSetup&) override {}
    void UploadInstances(std::span<const MeshInstance> i) override { bytes += i.size_bytes(); }
    void DrawMeshes(int, size_t, size_t, bool, bool, bool) override { ++draws; }
    bool SupportsShadowMap() const override { return shadowMaps; }
    bool BeginShadowMap() override { return shadowMaps; }
    void DrawShadowCasters(int, size_t, size_t) override { ++draws; }
    void DrawShadows(std::span<const ShadowInstance> s) override { bytes += s.size_bytes(); }
    void UploadQuads(std::span<const QuadVertex> v) override { bytes += v.size_bytes(); }
    void DrawQuads(size_t, size_t, QuadSpace, const Rect*) override { ++draws; }
    void EndFrame() override {}
    bool ReadPixels(int, int, uint8_t*) override { return false; }
    bool shadowMaps = false;  // as under a software renderer, where blobs are chosen
    int meshes = 0;
    uint64_t draws = 0, bytes = 0;
};

void BM_RenderCollectBusyShop(benchmark::State& state) {
    World world;
    RegisterGameScenes(world);
    world.LoadSceneNow(1);
    for (int i = 0; i < 3; ++i) world.Tick(kTicksPerSecond / 60);
    FillTheShop(world);
    CountingDevice device;
    Renderer renderer(device);
    renderer.Init(GameRendererConfig());
    int frame = 0;
    for (; frame < 60 * 120; ++frame) {  // two minutes of play, until the floor is full
        KeepBusy(world, frame);
        world.Tick(kTicksPerSecond / 60);
    }
    for (int i = 0; i < 120; ++i, ++frame) {  // warm-up: every mesh, batch and buffer seen
        KeepBusy(world, frame);
        world.Tick(kTicksPerSecond / 60);
        renderer.Render(world);
    }
    uint64_t allocations = 0, frames = 0;
    const uint64_t drawsBefore = device.draws;
    for (auto _ : state) {
        state.PauseTiming();
        KeepBusy(world, frame++);
        world.Tick(kTicksPerSecond / 60);
        state.ResumeTiming();
        const uint64_t before = AllocationCount();
        renderer.Render(world);
        allocations += AllocationCount() - before;
        ++frames;
    }
    state.counters["draws_per_frame"] =
        static_cast<double>(device.draws - drawsBefore) / static_cast<double>(frames);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["instances"] = static_cast<double>(renderer.Stats().instances);
    state.counters["customers"] = CustomersOnTheFloor();
}
BENCHMARK(BM_RenderCollectBusyShop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sf
