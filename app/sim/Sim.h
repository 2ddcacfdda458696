// The headless runner: a World on simulated time at a fixed frame time, driven by options
// and scenario scripts, with a JSON summary of what ran and what it cost. shop-sim's main
// and the tests share it.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/sim/Scenario.h"
#include "platform/Function.h"
#include "platform/World.h"

namespace sf {

struct SimOptions {
    int scene = 0;                  // scene loaded first
    double seconds = 0;             // simulated seconds to run after the scenario
    double frameTime = 1.0 / 60.0;  // seconds per frame
    uint64_t seed = 1;
    std::string dataDir;  // SQLite stores in this folder; in memory when empty
    // The services that ship (house ads, the event log) instead of the scripted ones tests
    // drive by hand; shop-sim runs with them.
    bool shippingServices = false;
    std::string servicesFile;  // settings of the services (JSON); defaults when empty
    std::string eventsFile;    // the event log (JSON Lines); in memory when empty
    int screenWidth = 720;     // the simulated screen, pixels (a portrait phone by default)
    int screenHeight = 1280;
};

// Reads "WxH" (both 16 … 8192) into a screen size; false when it is not one.
bool ParseScreenSize(const std::string& text, int& width, int& height);
class AutoPlayer;

class Simulator {
public:
    explicit Simulator(const SimOptions& options);
    ~Simulator();

    World& GetWorld() { return *world_; }
    bool Load(int buildIndex);
    // Keeps the stores in SQLite in this folder; false when they had to stay in memory.
    bool UseDataDirectory(const std::string& directory);
    void RunFrames(int64_t frames);
    void RunSeconds(double seconds);
    // One frame of the fixed frame time.
    void Frame();
    double FrameSeconds() const { return TicksToSeconds(frameTicks_); }
    const SimOptions& Options() const { return options_; }

    // Runs a parsed scenario; returns the process exit code (0 ok, 1 failed, 2 bad input).
    int Run(const Scenario& scenario, std::ostream& out, std::ostream& err);
    bool QuitRequested() const { return quit_; }
    void Quit();

    // Draws the current frame into a PNG file; false with `error` filled. Installed by
    // shop-sim-gl; without it the screenshot command fails as bad input.
    using ScreenshotHook = Callback<bool(World&, const std::string& file, std::string& error)>;
    void SetScreenshotHook(ScreenshotHook hook) { screenshot_ = std::move(hook); }

    nlohmann::json Summary() const;

private:
    int Execute(const ScenarioCommand& cmd, const Scenario& scenario, std::ostream& out,
                std::ostream& err);
    bool StoreSet(const ScenarioCommand& cmd);
    bool WalkTo(const std::string& path, double limit, std::string& reason);
    bool WaitUntil(const ScenarioCommand& cmd, std::string& reason);
    bool Press(const std::string& path, std::string& reason);
    std::string StoreGet(const ScenarioCommand& cmd);

    SimOptions options_;
    std::unique_ptr<World> world_;
    int64_t frameTicks_;
    bool quit_ = false;
    ScreenshotHook screenshot_;
    std::unique_ptr<AutoPlayer> bot_;  // plays before each frame while a scenario has it on
    std::chrono::steady_clock::time_point wallStart_;
};

// Reads a scenario file; on failure fills `error` ("cannot read").
bool LoadScenarioFile(const std::string& path, Scenario& out, ScenarioError& error);

}  // namespace sf
