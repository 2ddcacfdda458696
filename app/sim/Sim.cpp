#include "app/sim/Sim.h"

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/SceneDump.h"
#include "scenes/Scenes.h"

namespace sf {

namespace {

struct KeyName {
    const char* name;
    Key key;
};
const KeyName kKeys[] = {{"w", Key::W},           {"a", Key::A},         {"s", Key::S},
                         {"d", Key::D},           {"up", Key::Up},       {"down", Key::Down},
                         {"left", Key::Left},     {"right", Key::Right}, {"space", Key::Space},
                         {"escape", Key::Escape}, {"enter", Key::Enter}, {"f1", Key::F1},
                         {"f2", Key::F2},         {"f12", Key::F12}};

Key KeyFromName(const std::string& n) {
    for (const KeyName& k : kKeys)
        if (n == k.name) return k.key;
    return Key::None;
}

}  // namespace

Simulator::Simulator(const SimOptions& options)
    : options_(options),
      world_(std::make_unique<World>(WorldConfig{options.seed})),
      frameTicks_(SecondsToTicks(options.frameTime)),
      wallStart_(std::chrono::steady_clock::now()) {
    if (frameTicks_ <= 0) frameTicks_ = kTicksPerSecond / 60;
    RegisterGameScenes(*world_);
}

Simulator::~Simulator() { Quit(); }

void Simulator::Quit() {
    if (quit_) return;
    quit_ = true;
    world_->SendApplicationQuit();
}

bool Simulator::Load(int buildIndex) { return world_->LoadSceneNow(buildIndex); }

void Simulator::Frame() { world_->Tick(frameTicks_); }

void Simulator::RunFrames(int64_t frames) {
    for (int64_t i = 0; i < frames && !quit_; ++i) Frame();
}

void Simulator::RunSeconds(double seconds) {
    RunFrames(static_cast<int64_t>(std::llround(SecondsToTicks(seconds) /
                                                static_cast<double>(frameTicks_))));
}

int Simulator::Run(const Scenario& scenario, std::ostream& out, std::ostream& err) {
    for (const ScenarioCommand& cmd : scenario.commands) {
        if (quit_) break;
        if (const int code = Execute(cmd, scenario, out, err)) return code;
    }
    return 0;
}

int Simulator::Execute(const ScenarioCommand& cmd, const Scenario& scenario, std::ostream& out,
                       std::ostream& err) {
    auto fail = [&](const std::string& reason) {
        err << "shop-sim: " << ScenarioError{scenario.file, cmd.line, reason}.Message() << "\n";
        return 2;
    };
    World& w = *world_;
    switch (cmd.kind) {
        case CommandKind::Load:
            if (!Load(static_cast<int>(cmd.numbers[0])))
                return fail("no scene with build index " + cmd.words[0]);
            return 0;
        case CommandKind::Wait: RunSeconds(cmd.numbers[0]); return 0;
        case CommandKind::Frames: RunFrames(static_cast<int64_t>(cmd.numbers[0])); return 0;
        case CommandKind::TimeScale: w.time.timeScale = static_cast<float>(cmd.numbers[0]); return 0;
        case CommandKind::Pointer: {
            PointerEvent e;
            e.phase = cmd.words[0] == "down"   ? PointerPhase::Down
                      : cmd.words[0] == "move" ? PointerPhase::Move
                                               : PointerPhase::Up;
            e.position = {static_cast<float>(cmd.numbers[0]), static_cast<float>(cmd.numbers[1])};
            e.pointerId = cmd.numbers.size() > 2 ? static_cast<int>(cmd.numbers[2]) : 0;
            w.input.QueuePointer(e);
            Frame();
            return 0;
        }
        case CommandKind::Drag: {
            const Vector2 from(static_cast<float>(cmd.numbers[0]), static_cast<float>(cmd.numbers[1]));
            const Vector2 to(static_cast<float>(cmd.numbers[2]), static_cast<float>(cmd.numbers[3]));
            const double seconds = cmd.numbers[4];
            w.input.QueuePointer({PointerPhase::Down, from, 0});
            Frame();
            const auto frames = std::max<int64_t>(
                1, static_cast<int64_t>(std::llround(SecondsToTicks(seconds) /
                                                     static_cast<double>(frameTicks_))));
            for (int64_t i = 1; i <= frames && !quit_; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(frames);
                w.input.QueuePointer({PointerPhase::Move, from + (to - from) * t, 0});
                Frame();
            }
            w.input.QueuePointer({PointerPhase::Up, to, 0});
            Frame();
            return 0;
        }
        case CommandKind::Key: {
            const Key k = KeyFromName(cmd.words[0]);
            if (k == Key::None) return fail("unknown key '" + cmd.words[0] + "'");
            const std::string action = cmd.words.size() > 1 ? cmd.words[1] : "press";
            if (action == "down" || action == "press") w.input.SetKey(k, true);
            if (action == "press") {
                Frame();
                w.input.SetKey(k, false);
            } else if (action == "up") {
                w.input.SetKey(k, false);
            }
            return 0;
        }
        case CommandKind::StoreSet:
        case CommandKind::StoreGet:
            return fail("store commands are not available in this build");
        case CommandKind::Pause: w.SendApplicationPause(true); return 0;
        case CommandKind::Resume: w.SendApplicationPause(false); return 0;
        case CommandKind::Quit: Quit(); return 0;
        case CommandKind::Dump: {
            const std::string text = DumpScene(w).dump(2);
            if (cmd.text.empty() || cmd.text == "-") {
                out << text << "\n";
                return 0;
            }
            std::ofstream f(cmd.text);
            if (!f) return fail("cannot write the dump to '" + cmd.text + "'");
            f << text << "\n";
            return 0;
        }
        case CommandKind::Print: out << cmd.text << "\n"; return 0;
    }
    return 0;
}

nlohmann::json Simulator::Summary() const {
    const World& w = *world_;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    nlohmann::json s;
    const Scene* scene = w.ActiveScene();
    s["scene"] = scene ? nlohmann::json(scene->name) : nlohmann::json(nullptr);
    s["buildIndex"] = scene ? scene->buildIndex : -1;
    s["simulatedSeconds"] = w.time.unscaledTime;
    s["gameSeconds"] = w.time.time;
    s["frames"] = w.time.frameCount;
    s["physicsSteps"] = w.time.physicsStepCount;
    s["liveObjects"] = w.ObjectCount();
    s["liveComponents"] = w.LiveComponentCount();
    s["runningRoutines"] = const_cast<World&>(w).Routines().RunningCount();
    s["wallSeconds"] = wall;
    s["simulatedPerWallSecond"] = wall > 0 ? w.time.unscaledTime / wall : 0.0;
    return s;
}

bool LoadScenarioFile(const std::string& path, Scenario& out, ScenarioError& error) {
    std::ifstream f(path);
    if (!f) {
        error = {path, 0, "cannot read the scenario file"};
        return false;
    }
    std::stringstream text;
    text << f.rdbuf();
    return ParseScenario(path, text.str(), out, error);
}

}  // namespace sf
