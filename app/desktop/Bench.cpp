#include "app/desktop/Bench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/desktop/DesktopApp.h"
#include "core/DataManager.h"
#include "core/SaveManager.h"
#include "platform/Animator.h"
#include "platform/Look.h"
#include "platform/World.h"
#include "platform/gl/Renderer.h"

namespace sf {

namespace {

constexpr int kCustomers = 30;

// A customer stand-in: walks its lane back and forth at a steady pace, feeding its
// animator the walk speed as the game's walkers do.
class Stroller : public Component {
public:
    float fromX = -9, toX = 9, z = 0, speed = 2.2f;
    float t = 0;  // 0 … 2: out and back
    Animator* animator = nullptr;

    void Update() override {
        const float length = toX - fromX;
        t = std::fmod(t + GetWorld().time.deltaTime * speed / length, 2.0f);
        const bool back = t > 1;
        const float x = back ? toX - (t - 1) * length : fromX + t * length;
        transform().SetPosition({x, 0, z});
        transform().SetRotation(EulerDegrees(0, back ? -90.0f : 90.0f, 0));
        animator->SetFloat("speed", speed);
    }
};

void BuyEveryShelf(World& world) {
    DataManager* data = DataManager::Instance;
    if (!data || !SaveManager::Instance) return;
    data->shelfUnlockNumber = kProductCount - 1;  // the apple shelf is free
    for (int i = 0; i < kProductCount; ++i) data->ShelfUnlocked(static_cast<ProductType>(i)) = true;
    SaveManager::Instance->SaveData();
    world.LoadSceneNow(1);
}

void AddCustomers(World& world) {
    // Three lanes clear of the shelves: by the counter, between the rows, behind the back row.
    const float lanes[3] = {-4.5f, 4.0f, 9.0f};
    for (int i = 0; i < kCustomers; ++i) {
        GameObject* c = world.CreateObject("BenchCustomer");
        c->tag = "customer";
        auto* anim = c->AddComponent<Animator>();
        const bool b = i % 2 == 1;
        AddLookPart(*c, "Look", MeshShape::Capsule, {0.7f, b ? 1.6f : 1.7f, 0.7f},
                    b ? Color{0.88f, 0.42f, 0.55f, 1} : Color{0.32f, 0.55f, 0.85f, 1},
                    {0, b ? 0.8f : 0.85f, 0});
        AddLookPart(*c, "Bag", MeshShape::Box, {0.45f, 0.4f, 0.3f}, {0.85f, 0.75f, 0.55f, 1},
                    {0.45f, 0.8f, 0.2f});
        auto* s = c->AddComponent<Stroller>();
        s->animator = anim;
        s->z = lanes[i % 3] + 0.5f * static_cast<float>((i / 3) % 3 - 1);
        s->t = static_cast<float>(i) * 0.37f;
        s->speed = 1.8f + 0.1f * static_cast<float>(i % 7);
    }
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto k = static_cast<size_t>(
        std::clamp(p * static_cast<double>(v.size() - 1), 0.0, static_cast<double>(v.size() - 1)));
    return v[k];
}

}  // namespace

int RunRenderBench(DesktopApp& app, int frames, std::ostream& out) {
    World& world = app.GetWorld();
    for (int i = 0; i < 3; ++i) app.Tick();  // a first entry resets the area and reloads it
    BuyEveryShelf(world);
    AddCustomers(world);
    // The player in the middle of the shop, so the camera sees shelves, counter and crowd.
    if (GameObject* player = world.Find("Player")) player->transform.SetPosition({0, 0, -3});
    for (int i = 0; i < 60; ++i) app.Tick();  // warm-up: meshes made, buffers grown

    std::vector<double> ms, draws, tick, draw, swap;
    ms.reserve(static_cast<size_t>(frames));
    draws.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!app.Tick()) break;
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        draws.push_back(app.GetRenderer().Stats().drawCalls);
        tick.push_back(app.LastFrameTimes().tick);
        draw.push_back(app.LastFrameTimes().draw);
        swap.push_back(app.LastFrameTimes().swap);
    }
    const RenderStats& s = app.GetRenderer().Stats();
    double sum = 0;
    for (double v : ms) sum += v;
    nlohmann::json report;
    report["scene"] = "Area1, all shelves bought";
    report["customers"] = kCustomers;
    report["width"] = world.screen.width;
    report["height"] = world.screen.height;
    report["frames"] = ms.size();
    report["frameMs"] = {{"median", Percentile(ms, 0.5)},
                         {"p99", Percentile(ms, 0.99)},
                         {"mean", ms.empty() ? 0.0 : sum / static_cast<double>(ms.size())},
                         {"max", Percentile(ms, 1.0)}};
    report["medianMs"] = {{"worldTick", Percentile(tick, 0.5)},
                          {"draw", Percentile(draw, 0.5)},
                          {"present", Percentile(swap, 0.5)}};
    report["drawCalls"] = {{"median", Percentile(draws, 0.5)}, {"max", Percentile(draws, 1.0)}};
    report["instances"] = s.instances;
    report["shadows"] = s.shadows;
    report["meshBatches"] = s.meshBatches;
    report["quadVertices"] = s.quadVertices;
    out << report.dump(2) << "\n";
    return ms.empty() ? 1 : 0;
}

}  // namespace sf
