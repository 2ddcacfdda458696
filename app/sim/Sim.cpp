/*
 * Drives a World one fixed-length frame at a time and turns parsed scenario commands into input,
 * store access, waits and checks. Run hands the commands to Execute in order, and whatever passes
 * time goes through Frame, so a wait, a drag, a tap and a walk all count time in the same unit.
 * Pointer input is queued first and the frame after it takes it in. Once quit_ is set, the frame
 * loops and the command loop end. Exit code 2 means a command that could not be carried out as
 * written, and 1 a walk, wait, press or assert that did not come true.
 */
#include "app/sim/Sim.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "app/sim/AutoPlayer.h"
#include "app/sim/Finger.h"
#include "platform/EventLogAnalytics.h"
#include "platform/EventSystem.h"
#include "platform/LocalAdService.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/SceneDump.h"
#include "platform/Services.h"
#include "platform/ui/Button.h"
#include "player/PlayerController.h"
#include "scenes/Scenes.h"

#if SHOPFLOOR_HAVE_SQLITE
#include "platform/sqlite/SqliteBackend.h"
#endif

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

// The match is exact and case-sensitive, so "W" is unknown. Key::None is the answer for a name not
// in the table, and Execute turns it into exit code 2.
Key KeyFromName(const std::string& n) {
    for (const KeyName& k : kKeys)
        if (n == k.name) return k.key;
    return Key::None;
}

// Splits at commas: "1,2,3" gives three numbers and "1, 2" passes too, because strtol skips
// leading blanks. Empty text gives an empty list with ok true, as the loop never runs. One bad
// part, as in "1,x", drops the whole list, so the caller never stores half of it.
std::vector<int32_t> ParseIntList(const std::string& text, bool& ok) {
    std::vector<int32_t> out;
    std::stringstream in(text);
    std::string part;
    ok = true;
    while (std::getline(in, part, ',')) {
        char* end = nullptr;
        const long v = std::strtol(part.c_str(), &end, 10);
        // An empty part, as in "1,,2", leaves end on the terminator just as a fully read number
        // does, so it needs a test of its own.
        if (part.empty() || !end || *end != '\0') {
            ok = false;
            return {};
        }
        out.push_back(static_cast<int32_t>(v));
    }
    return out;
}

// A number as a person writes it: 2.5, 60.
std::string Num(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Writes the form that ParseIntList reads: {1, 2} becomes "1,2", and an empty list becomes empty
// text.
std::string JoinInts(const std::vector<int32_t>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

}  // namespace

bool ParseScreenSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    // There must be something on both sides of the separator: "x1280" and "720x" end here.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto number = [](std::string_view digits, int& out) {
        // Five digits keep v below 100000, so the sum cannot overflow before the range test. The
        // limit counts leading zeros as well, so "000720" is refused.
        if (digits.empty() || digits.size() > 5) return false;
        int v = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        out = v;
        return v >= 16 && v <= 8192;
    };
    // The numbers go into locals first, so a good width followed by a bad height leaves the
    // caller's size as it was.
    int w = 0, h = 0;
    if (!number(std::string_view(text).substr(0, x), w) ||
        !number(std::string_view(text).substr(x + 1), h))
        return false;
    width = w;
    height = h;
    return true;
}

// The world is made from the seed first, since each later step works on it. Screen, stores and
// services are set before the scenes are registered. No scene is loaded here: that takes a call of
// Load.
Simulator::Simulator(const SimOptions& options)
    : options_(options),
      world_(std::make_unique<World>(WorldConfig{options.seed})),
      frameTicks_(SecondsToTicks(options.frameTime)),
      wallStart_(std::chrono::steady_clock::now()) {
    // With zero ticks a frame would never move time on, and RunSeconds would divide by zero. A
    // frame time that comes to nothing or less therefore falls back to a sixtieth of a second.
    if (frameTicks_ <= 0) frameTicks_ = kTicksPerSecond / 60;
    world_->screen.width = options.screenWidth;
    world_->screen.height = options.screenHeight;
    if (!options.dataDir.empty()) UseDataDirectory(options.dataDir);
    if (options.shippingServices) {
        Services& services = world_->GetServices();
        const ServiceSettings settings = options.servicesFile.empty()
                                             ? ServiceSettings{}
                                             : LoadServiceSettings(options.servicesFile);
        services.UseSettings(settings);
        services.UseAds(std::make_unique<LocalAdService>(*world_, settings));
        auto events = std::make_unique<EventLogAnalytics>(options.eventsFile);
        World* world = world_.get();
        // Events take their time from the world's unscaled clock, so neither the time scale nor
        // the speed of the machine bends it. The lambda holds a plain pointer and must not be
        // called after the world is gone.
        events->SetClock([world] { return world->time.unscaledTime; });
        services.UseAnalytics(std::move(events));
    }
    RegisterGameScenes(*world_);
}

// Save and preference stores are replaced together. With SQLite built in, the opened backends are
// installed even when they turned out to be in memory, and only the return value tells the two
// cases apart.
bool Simulator::UseDataDirectory(const std::string& directory) {
#if SHOPFLOOR_HAVE_SQLITE
    SqliteStores stores = OpenSqliteStores(directory);
    world_->GetServices().UseStoreBackends(std::move(stores.save), std::move(stores.prefs));
    return stores.result != StoreOpenResult::InMemory;
#else
    LogLine("shop-sim", "this build keeps no stores on disk; '" + directory + "' is not used");
    return false;
#endif
}

// The body runs before the members are destroyed, so the quit event still reaches a living world.
// After a scripted quit this call does nothing.
Simulator::~Simulator() {
    Quit();
}

// The flag is set before the event goes out, so a handler that calls Quit again returns at once
// and the event is sent a single time.
void Simulator::Quit() {
    if (quit_) return;
    quit_ = true;
    world_->SendApplicationQuit();
}

bool Simulator::Load(int buildIndex) {
    return world_->LoadSceneNow(buildIndex);
}

// The bot acts before the tick, so the tick can take in what it did. Frame does not look at quit_
// itself; that is left to the loops that call it.
void Simulator::Frame() {
    if (bot_) bot_->BeforeFrame(FrameSeconds());
    world_->Tick(frameTicks_);
}

// quit_ is looked at before each frame, so a quit raised inside one frame stops the rest. A count
// of zero or less runs nothing.
void Simulator::RunFrames(int64_t frames) {
    for (int64_t i = 0; i < frames && !quit_; ++i) Frame();
}

// Rounds to the nearest whole frame. At 60 frames a second 2.5 s is 150 frames, while 0.008 s is
// 0.48 of a frame and runs none.
void Simulator::RunSeconds(double seconds) {
    RunFrames(static_cast<int64_t>(
        std::llround(SecondsToTicks(seconds) / static_cast<double>(frameTicks_))));
}

// The first command with a non-zero code ends the run and gives that code. A quit also leaves the
// remaining commands undone, but the result is then 0.
int Simulator::Run(const Scenario& scenario, std::ostream& out, std::ostream& err) {
    for (const ScenarioCommand& cmd : scenario.commands) {
        if (quit_) break;
        if (const int code = Execute(cmd, scenario, out, err)) return code;
    }
    return 0;
}

// Words and numbers are indexed without a check here, so each kind counts on the parser having
// filled in the arguments it uses. A new command needs its argument count settled there first.
int Simulator::Execute(const ScenarioCommand& cmd, const Scenario& scenario, std::ostream& out,
                       std::ostream& err) {
    auto fail = [&](const std::string& reason) {
        err << "shop-sim: " << ScenarioError{scenario.file, cmd.line, reason}.Message() << "\n";
        return 2;
    };
    // A scenario that runs but does not do what it says: exit code 1.
    auto failed = [&](const std::string& reason) {
        err << "shop-sim: " << ScenarioError{scenario.file, cmd.line, reason}.Message() << "\n";
        return 1;
    };
    World& w = *world_;
    switch (cmd.kind) {
        case CommandKind::Load:
            if (!Load(static_cast<int>(cmd.numbers[0])))
                return fail("no scene with build index " + cmd.words[0]);
            return 0;
        case CommandKind::Wait:
            RunSeconds(cmd.numbers[0]);
            return 0;
        case CommandKind::Frames:
            RunFrames(static_cast<int64_t>(cmd.numbers[0]));
            return 0;
        case CommandKind::TimeScale:
            w.time.timeScale = static_cast<float>(cmd.numbers[0]);
            return 0;
        case CommandKind::Screen:
            w.screen.width = static_cast<int>(cmd.numbers[0]);
            w.screen.height = static_cast<int>(cmd.numbers[1]);
            return 0;
        // Each pointer command takes one frame of its own, so a down and an up on successive lines
        // are seen in separate frames.
        case CommandKind::Pointer: {
            PointerEvent e;
            e.phase = cmd.words[0] == "down"   ? PointerPhase::Down
                      : cmd.words[0] == "move" ? PointerPhase::Move
                                               : PointerPhase::Up;
            e.position = {static_cast<float>(cmd.numbers[0]), static_cast<float>(cmd.numbers[1])};
            // An optional third number picks the pointer, which lets a script hold down several at
            // once; without it the pointer is 0.
            e.pointerId = cmd.numbers.size() > 2 ? static_cast<int>(cmd.numbers[2]) : 0;
            w.input.QueuePointer(e);
            Frame();
            return 0;
        }
        case CommandKind::Drag: {
            const Vector2 from(static_cast<float>(cmd.numbers[0]),
                               static_cast<float>(cmd.numbers[1]));
            const Vector2 to(static_cast<float>(cmd.numbers[2]),
                             static_cast<float>(cmd.numbers[3]));
            const double seconds = cmd.numbers[4];
            w.input.QueuePointer({PointerPhase::Down, from, 0});
            Frame();
            // At least one move is made, even for a drag over 0 s. At 60 frames a second 0.5 s
            // gives 30 moves, and with the press and the release the command takes 32 frames.
            const auto frames = std::max<int64_t>(
                1, static_cast<int64_t>(
                       std::llround(SecondsToTicks(seconds) / static_cast<double>(frameTicks_))));
            for (int64_t i = 1; i <= frames && !quit_; ++i) {
                // t starts at 1/frames, since the press already stood at the start point, and ends
                // at exactly 1, so the last move is on the end point before the release.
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
            // "down" and "up" change the key state without running a frame, so several keys can
            // change together before the next one. "press" holds the key for exactly one frame,
            // and is what a missing action means.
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
            // The type "intarray" is the one that can be refused, which is why the message speaks
            // of integers.
            return StoreSet(cmd) ? 0 : fail("'" + cmd.text + "' is not a list of integers");
        case CommandKind::StoreGet:
            out << StoreGet(cmd) << "\n";
            return 0;
        case CommandKind::Pause:
            w.SendApplicationPause(true);
            return 0;
        case CommandKind::Resume:
            w.SendApplicationPause(false);
            return 0;
        case CommandKind::Quit:
            Quit();
            return 0;
        case CommandKind::Dump: {
            const std::string text = DumpScene(w).dump(2);
            if (cmd.text.empty() || cmd.text == "-") {
                out << text << "\n";
                return 0;
            }
            const std::filesystem::path parent = std::filesystem::path(cmd.text).parent_path();
            std::error_code ec;
            // An error is left in ec on purpose: if the folder is still missing, opening the file
            // below fails and reports it.
            if (!parent.empty()) std::filesystem::create_directories(parent, ec);
            std::ofstream f(cmd.text, std::ios::binary);
            if (f) f << text << "\n";
            // Written text may still sit in the buffer, so a full disk can show up only at the
            // close. Closing before the last test lets that failure reach the message.
            if (f) f.close();
            if (!f)
                return fail("cannot write the dump to '" + cmd.text + "' (" + std::strerror(errno) +
                            ")");
            return 0;
        }
        case CommandKind::Print:
            out << cmd.text << "\n";
            return 0;
        case CommandKind::Screenshot: {
            if (!screenshot_)
                return fail(
                    "this shop-sim was built without the GL backend; use shop-sim-gl for "
                    "screenshots");
            std::string error;
            if (!screenshot_(w, cmd.text, error))
                return fail("cannot write the screenshot: " + error);
            return 0;
        }
        case CommandKind::WalkTo: {
            std::string reason;
            const double limit = cmd.numbers.empty() ? 30.0 : cmd.numbers[0];
            return WalkTo(cmd.text, limit, reason) ? 0 : failed(reason);
        }
        case CommandKind::WaitUntil: {
            std::string reason;
            return WaitUntil(cmd, reason) ? 0 : failed(reason);
        }
        case CommandKind::Press: {
            std::string reason;
            return Press(cmd.text, reason) ? 0 : failed(reason);
        }
        case CommandKind::Bot:
            // A second "bot on" keeps the bot that is already playing, along with whatever it has
            // in hand; "bot off" destroys it, so the next "bot on" starts afresh.
            if (cmd.words[0] == "off") {
                bot_.reset();
            } else if (!bot_) {
                bot_ = std::make_unique<AutoPlayer>(w);
                bot_->tapsTutorialOk = false;
            }
            return 0;
        case CommandKind::Assert: {
            // Looks at the world as it stands and runs no frame. The message adds the evaluation
            // error and the values seen, where there are any.
            const Outcome o = Evaluate(cmd.condition, w);
            if (o.holds) return 0;
            return failed("assert failed: " + cmd.condition.text +
                          (o.error.empty() ? "" : ": " + o.error) +
                          (o.seen.empty() ? "" : " (" + o.Actuals() + ")"));
        }
    }
    return 0;
}

// Steers the joystick the way a finger would (see Finger.h) until the character is at the
// object; waits while the character may not move.
bool Simulator::WalkTo(const std::string& path, double limit, std::string& reason) {
    World& w = *world_;
    // The active scene is searched first; the world's own search serves a path not found there, or
    // a moment with no active scene.
    GameObject* target = w.ActiveScene() ? w.ActiveScene()->Find(path) : nullptr;
    if (!target) target = w.Find(path);
    PlayerController* player = w.FindObjectOfType<PlayerController>();
    if (!target || !player) {
        reason = target ? "there is no player to walk" : "no object '" + path + "' in the scene";
        return false;
    }
    Finger finger(w);
    // The position is read once, before the walk. A target that moves later is not followed, and
    // one destroyed on the way is not touched again.
    finger.WalkTo(target->transform.Position());
    while (!quit_) {
        // Giving up lifts the finger and runs one more frame, so the lift is taken in before the
        // caller goes on.
        if (finger.WalkSeconds() >= limit) {
            finger.Lift();
            Frame();
            break;
        }
        // The step steers and the frame carries it out, in that order. The frame also runs on
        // arrival, so the finger's last action is not left pending for the next command.
        const WalkState state = finger.Step(options_.frameTime);
        Frame();
        if (state == WalkState::Arrived) return true;
    }
    reason = "walk to " + path + ": still " + std::to_string(finger.DistanceLeft()) +
             " m away after " + std::to_string(limit) + " s";
    return false;
}

// Runs frames until the condition holds, checking it before each frame.
bool Simulator::WaitUntil(const ScenarioCommand& cmd, std::string& reason) {
    const double limit = cmd.numbers.empty() ? 60.0 : cmd.numbers[0];
    // Rounds a part of a frame up, so the wait is not shorter than asked. The small slack absorbs
    // division error: 3600.0000000001 would otherwise become 3601 frames.
    const int64_t frames = static_cast<int64_t>(std::ceil(limit / FrameSeconds() - 1e-9));
    // The condition is tested once more than frames are run: before the first and again after the
    // last. A limit of 0 is thus a single test with no frame.
    for (int64_t i = 0;; ++i) {
        const Outcome o = Evaluate(cmd.condition, *world_);
        if (o.holds) return true;
        // An evaluation error ends the wait at once instead of using up the limit.
        if (!o.error.empty() || i >= frames || quit_) {
            reason = "wait until " + cmd.condition.text + ": " +
                     (o.error.empty() ? "still false after " + Num(limit) + " s" : o.error) +
                     (o.seen.empty() ? "" : " (" + o.Actuals() + ")");
            return false;
        }
        Frame();
    }
}

// A tap on the button's rectangle through the event system, as a finger would; a button
// with no rectangle on screen is pressed directly.
bool Simulator::Press(const std::string& path, std::string& reason) {
    World& w = *world_;
    GameObject* go = w.ActiveScene() ? w.ActiveScene()->Find(path) : nullptr;
    if (!go) go = w.Find(path);
    // The path may name the button or an object above it, such as the panel that holds it.
    Button* button = go ? go->GetComponentInChildren<Button>(true) : nullptr;
    if (!button) {
        reason =
            go ? "press " + path + ": it holds no button" : "no object '" + path + "' in the scene";
        return false;
    }
    Vector2 at;
    if (!TapPoint(w, *button, at)) {
        // This way queues no pointer event and runs no frame; the button itself says whether it
        // took the press.
        if (button->Press()) return true;
        reason = "press " + path + ": the button is switched off or not interactable";
        return false;
    }
    int clicks = 0;
    const int probe = 0;  // a subscriber key of this call only
    // The tap is judged by the button's own click event, not by where it landed, so a tap caught
    // by something on top counts as a failure. The address of the local probe is the subscriber
    // key, unique while this call lasts.
    button->onClick.Subscribe(&probe, [&clicks] { ++clicks; });
    w.input.QueuePointer({PointerPhase::Down, at, 0});
    Frame();
    // Read between press and release, while the pointer is held, so the failure message can name
    // what the tap reached.
    GameObject* pressed = w.UI().PressedObject(0);
    w.input.QueuePointer({PointerPhase::Up, at, 0});
    Frame();
    // The button may have gone with the tap (a panel that closes); the probe goes with it.
    if (go->GetComponentInChildren<Button>(true) == button) button->onClick.Unsubscribe(&probe);
    if (clicks > 0) return true;
    reason = "press " + path + ": the tap at (" + Num(at.x) + ", " + Num(at.y) + ") " +
             (pressed ? "reached " + pressed->Path() + " instead" : "reached no button");
    return false;
}

// store set save|pref <type> <key> <value>
bool Simulator::StoreSet(const ScenarioCommand& cmd) {
    // False comes back only for an integer list that does not parse, and then nothing has been
    // written. The type names are tested one after another and a match does not return, so they
    // must stay distinct.
    Services& services = world_->GetServices();
    const std::string& type = cmd.words[2];
    const std::string& key = cmd.words[3];
    const std::string& value = cmd.text;
    if (cmd.words[1] == "pref") {
        PrefStore& p = services.Prefs();
        if (type == "int")
            p.SetInt(key, static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10)));
        if (type == "float") p.SetFloat(key, std::strtof(value.c_str(), nullptr));
        if (type == "string") p.SetString(key, value);
        return true;
    }
    SaveStore& s = services.Saves();
    if (type == "int") s.SetInt(key, static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10)));
    if (type == "float") s.SetFloat(key, std::strtof(value.c_str(), nullptr));
    // "true" and "1" count as true, and any other text as false.
    if (type == "bool") s.SetBool(key, value == "true" || value == "1");
    if (type == "string") s.SetString(key, value);
    if (type == "intarray") {
        bool ok = false;
        const std::vector<int32_t> list = ParseIntList(value, ok);
        if (!ok) return false;
        s.SetIntArray(key, list);
    }
    return true;
}

// store get save|pref <type> <key>: the value as text, "(missing)" when absent.
std::string Simulator::StoreGet(const ScenarioCommand& cmd) {
    Services& services = world_->GetServices();
    const std::string& type = cmd.words[2];
    const std::string& key = cmd.words[3];
    if (cmd.words[1] == "pref") {
        const PrefStore& p = services.Prefs();
        // Asking for the key first tells a missing value from a stored 0 or empty string, which
        // the getters alone could not do.
        if (!p.HasKey(key)) return "(missing)";
        if (type == "int") return std::to_string(p.GetInt(key));
        // JSON text keeps a whole float apart from an int: 2 prints as 2.0. The value is widened
        // to double on the way, so a stored 0.1 prints as 0.10000000149011612, and a script's
        // expected output has to allow for that.
        if (type == "float") return nlohmann::json(p.GetFloat(key)).dump();
        return p.GetString(key);
    }
    const SaveStore& s = services.Saves();
    if (!s.HasKey(key)) return "(missing)";
    if (type == "int") return std::to_string(s.GetInt(key, 0));
    if (type == "float") return nlohmann::json(s.GetFloat(key, 0)).dump();
    if (type == "bool") return s.GetBool(key, false) ? "true" : "false";
    if (type == "string") return s.GetString(key, "");
    // What is left at this point is the integer list, printed in the form that "store set"
    // accepts.
    return JoinInts(s.GetIntArray(key, {}));
}

nlohmann::json Simulator::Summary() const {
    const World& w = *world_;
    // Wall time counts from the construction of the simulator, so scene loading and idle time
    // between calls are in it and lower the speed figure below.
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    nlohmann::json s;
    const Scene* scene = w.ActiveScene();
    s["scene"] = scene ? nlohmann::json(scene->name) : nlohmann::json(nullptr);
    // Without an active scene the name is null and the index -1, so the keys are present either
    // way.
    s["buildIndex"] = scene ? scene->buildIndex : -1;
    s["simulatedSeconds"] = w.time.unscaledTime;
    s["gameSeconds"] = w.time.time;
    s["frames"] = w.time.frameCount;
    s["physicsSteps"] = w.time.physicsStepCount;
    s["droppedGameSeconds"] = w.DroppedGameSeconds();  // past the physics steps' cap
    s["liveObjects"] = w.ObjectCount();
    s["liveComponents"] = w.LiveComponentCount();
    // The cast is there to reach the routine runner from a const method; only its count is read.
    s["runningRoutines"] = const_cast<World&>(w).Routines().RunningCount();
    s["wallSeconds"] = wall;
    s["simulatedPerWallSecond"] = wall > 0 ? w.time.unscaledTime / wall : 0.0;
    return s;
}

bool LoadScenarioFile(const std::string& path, Scenario& out, ScenarioError& error) {
    // Line 0: the file as a whole.
    std::error_code ec;
    // On some platforms a folder opens like a file and fails only when read, so it is sorted out
    // beforehand. The ec form does not throw, and a path that does not exist passes on to the open
    // below.
    if (std::filesystem::is_directory(path, ec)) {
        error = {path, 0, "is a folder, not a scenario file"};
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = {path, 0,
                 std::string("cannot read the scenario file (") + std::strerror(errno) + ")"};
        return false;
    }
    // Read at most one byte past the limit: a device or a pipe that never ends stops here.
    std::string text(kMaxScenarioBytes + 1, '\0');
    f.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends with the eof and fail flags set, which is the normal
    // case. Only bad means a real read error, so testing the stream as a whole would refuse good
    // files.
    if (f.bad()) {
        error = {path, 0, "cannot read the scenario file"};
        return false;
    }
    text.resize(static_cast<size_t>(f.gcount()));
    // The one extra byte tells a file of exactly the limit, which is accepted, from a longer one.
    if (text.size() > kMaxScenarioBytes) {
        // A bad line in what was read is the better message; else the size is.
        text.resize(kMaxScenarioBytes);
        if (!CheckScenarioText(path, text, error)) return false;
        const auto lines = std::count(text.begin(), text.end(), '\n');
        error = {path, static_cast<int>(lines) + 1,
                 "the scenario goes on past " + std::to_string(kMaxScenarioBytes >> 20) + " MB"};
        return false;
    }
    return ParseScenario(path, text, out, error);
}

}  // namespace sf
