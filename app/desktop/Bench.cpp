/*
 * Fills the shop, plays it undrawn until it is crowded, then times whole app ticks and writes the
 * results as one JSON object. The app must already be started, as its world and renderer are used
 * at once. KeepBusy runs before each step in all three loops, so the load stays alike from warm-up
 * to measurement.
 */
#include "app/desktop/Bench.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/common/BusyShop.h"
#include "app/desktop/DesktopApp.h"
#include "platform/World.h"
#include "platform/gl/Renderer.h"

namespace sf {

namespace {

// Takes its own copy, as sorting would disturb the caller's frame order. The index is cut down to
// a whole number: with 100 values, p = 0.99 gives 98.01, so v[98], and the median is v[49]. No
// values give 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto k = static_cast<size_t>(
        std::clamp(p * static_cast<double>(v.size() - 1), 0.0, static_cast<double>(v.size() - 1)));
    return v[k];
}

}  // namespace

int RunRenderBench(DesktopApp& app, int frames, bool screenshot, std::ostream& out) {
    World& world = app.GetWorld();
    for (int i = 0; i < 3; ++i) app.Tick();  // a first entry resets the area and reloads it
    FillTheShop(world);
    // Two minutes of play, undrawn, until the floor is full; then the player in the middle of
    // the shop, so the camera sees shelves, counter and crowd, and a drawn warm-up.
    for (int i = 0; i < 60 * 120; ++i) {
        KeepBusy(world, i);
        // Advances the world alone by a sixtieth of a second, so the 7200 steps cost no drawing.
        world.Tick(kTicksPerSecond / 60);
    }
    if (GameObject* player = world.Find("Player")) player->transform.SetPosition({0, 0, -3});
    for (int i = 0; i < 60; ++i) {
        KeepBusy(world, i);
        app.Tick();
    }

    std::vector<double> ms, draws, tick, draw, swap;
    ms.reserve(static_cast<size_t>(frames));
    draws.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        KeepBusy(world, i);
        // The clock starts after KeepBusy, so restocking and placing customers are not counted in
        // the frame time.
        const auto start = std::chrono::steady_clock::now();
        // Ends early when the window is closed; the report then covers the frames measured so far.
        if (!app.Tick()) break;
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        draws.push_back(app.GetRenderer().Stats().drawCalls);
        tick.push_back(app.LastFrameTimes().tick);
        draw.push_back(app.LastFrameTimes().draw);
        swap.push_back(app.LastFrameTimes().swap);
    }
    // The counts taken from here describe the last frame drawn, unlike the medians, which cover
    // the whole run.
    const RenderStats& s = app.GetRenderer().Stats();
    double sum = 0;
    for (double v : ms) sum += v;
    nlohmann::json report;
    report["scene"] = "Area1 in full swing: every shelf and assistant, a cashier";
    report["customers"] = CustomersOnTheFloor();
    report["graphics"] = app.GraphicsName();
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
    report["shadowMap"] = s.shadowMap;
    report["casters"] = s.casters;
    report["meshBatches"] = s.meshBatches;
    report["quadVertices"] = s.quadVertices;
    if (screenshot) report["screenshot"] = app.Screenshot();
    out << report.dump(2) << "\n";
    // A run that measured no frame still prints its report, with zero times, but exits with 1.
    return ms.empty() ? 1 : 0;
}

}  // namespace sf
