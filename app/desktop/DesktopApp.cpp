/*
 * Runs the game in a GLFW window. Start opens the window and its context, builds the world with
 * its services, then the device and renderer, and loads a scene. Each Tick gathers events,
 * advances the world, draws it and swaps buffers. GLFW's static callbacks find the app through the
 * window's user pointer and either queue input for the world or set flags that Tick acts on. Tick
 * needs a Start that succeeded; Shutdown takes everything down in dependency order and may be
 * called more than once.
 */
#include "app/desktop/DesktopApp.h"

#include <GLES3/gl3.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <spawn.h>
#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/common/GameArt.h"
#include "platform/DataDirectory.h"
#include "platform/EventLogAnalytics.h"
#include "platform/LocalAdService.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/gl/Png.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/device/GlDevice.h"
#include "platform/openal/OpenAlAudio.h"
#include "platform/sqlite/SqliteBackend.h"
#include "scenes/Scenes.h"
#include "services/DisplayFrameRate.h"

namespace sf {

namespace {

constexpr float kMonitorShare = 0.92f;  // leave room for the desktop's panels

struct KeyMap {
    int glfw;
    Key key;
};
// Keys the world is told about. F11 is not among them: Key handles it for the app alone.
const KeyMap kKeys[] = {
    {GLFW_KEY_W, Key::W},           {GLFW_KEY_A, Key::A},         {GLFW_KEY_S, Key::S},
    {GLFW_KEY_D, Key::D},           {GLFW_KEY_UP, Key::Up},       {GLFW_KEY_DOWN, Key::Down},
    {GLFW_KEY_LEFT, Key::Left},     {GLFW_KEY_RIGHT, Key::Right}, {GLFW_KEY_SPACE, Key::Space},
    {GLFW_KEY_ESCAPE, Key::Escape}, {GLFW_KEY_ENTER, Key::Enter}, {GLFW_KEY_F1, Key::F1},
    {GLFW_KEY_F2, Key::F2},         {GLFW_KEY_F12, Key::F12}};

// Valid in the callbacks because Start sets the user pointer before it registers them.
DesktopApp* AppOf(GLFWwindow* w) {
    return static_cast<DesktopApp*>(glfwGetWindowUserPointer(w));
}

// posix_spawnp takes the child's environment as an argument; this passes on the app's own.
extern "C" char** environ;

// Opens addresses in the desktop's browser; the address is checked before it comes here.
class DesktopDevice : public Device {
protected:
    void OpenInBrowser(const std::string& address) override {
        // WNOHANG keeps this from blocking: the result is 0 while children are still running and
        // -1 when there are none, and both end the loop. Without it finished helpers would stay as
        // zombies.
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }  // the helpers of earlier addresses, long done
        // The address goes over as one argument with no shell in between, so a character such as &
        // keeps its plain meaning. The casts are there because argv is declared with non-const
        // pointers.
        char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(address.c_str()), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
            LogLine("device", "cannot run xdg-open to open " + address);
            return;
        }
        // Not waited for: xdg-open may stay until the browser has the address.
    }
};

void Say(const std::string& line) {
    std::fprintf(stdout, "shopfloor: %s\n", line.c_str());
    std::fflush(stdout);  // tests and scripts read these as they come
}

}  // namespace

DesktopApp::DesktopApp() = default;

DesktopApp::~DesktopApp() {
    Shutdown();
}

bool DesktopApp::Start(const DesktopOptions& options) {
    options_ = options;
    // GLFW allows this before glfwInit, so errors from starting up are logged too.
    glfwSetErrorCallback([](int, const char* what) { LogLine("window", what); });
    if (!glfwInit()) {
        LogLine("window", "cannot start GLFW; is there a display (DISPLAY)?");
        return false;
    }
    // Hints apply to windows created after them, so they must come before glfwCreateWindow.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);

    // Portrait, shrunk to fit a smaller monitor with the same shape.
    float w = static_cast<float>(std::max(64, options.width));
    float h = static_cast<float>(std::max(64, options.height));
    if (GLFWmonitor* monitor = glfwGetPrimaryMonitor())
        if (const GLFWvidmode* mode = glfwGetVideoMode(monitor)) {
            // One factor for both sides keeps the shape, and the limit of 1 means the window is
            // never enlarged. On a 1920 × 1080 monitor, 720 × 1280 gives 0.92 * 1080 / 1280 =
            // 0.776, so about 558 × 993.
            const float fit = std::min({1.0f, kMonitorShare * static_cast<float>(mode->width) / w,
                                        kMonitorShare * static_cast<float>(mode->height) / h});
            w *= fit;
            h *= fit;
        }
    window_ =
        glfwCreateWindow(static_cast<int>(w), static_cast<int>(h), "Shopfloor", nullptr, nullptr);
    if (!window_) {
        LogLine("window", "cannot open an OpenGL ES 3.0 window");
        // Needed here because window_ is null, and Shutdown ends GLFW only when there is a window.
        glfwTerminate();
        return false;
    }
    glfwMakeContextCurrent(window_);
    // The swap interval belongs to the current context, so this has to follow
    // glfwMakeContextCurrent.
    glfwSwapInterval(options.vsync ? 1 : 0);
    glfwSetWindowUserPointer(window_, this);
    glfwSetKeyCallback(window_, OnKey);
    glfwSetMouseButtonCallback(window_, OnMouseButton);
    glfwSetCursorPosCallback(window_, OnCursor);
    glfwSetWindowFocusCallback(window_, OnFocus);
    glfwSetWindowIconifyCallback(window_, OnIconify);

    world_ = std::make_unique<World>();
    Services& services = world_->GetServices();
    // An empty folder name means nothing is kept on disk. memoryStores wins over a given dataDir,
    // and the default folder is used only when neither is set.
    const std::string dir = options.memoryStores      ? std::string()
                            : options.dataDir.empty() ? DataDirectory()
                                                      : options.dataDir;
    // The services as they ship: settings from services.json in the data folder (defaults
    // without it), house ads, and the event log beside the saves.
    std::error_code ec;
    // With an error code the call does not throw; a folder that cannot be made does not stop the
    // start.
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    const ServiceSettings settings =
        dir.empty() ? ServiceSettings{} : LoadServiceSettings(dir + "/services.json");
    services.UseSettings(settings);
    services.UseDevice(std::make_unique<DesktopDevice>());
    services.UseSettings(settings);  // the new device takes the reachability
    services.UseAds(std::make_unique<LocalAdService>(*world_, settings));
    auto events = std::make_unique<EventLogAnalytics>(dir.empty() ? "" : dir + "/events.jsonl");
    // The clock below keeps this raw pointer, so it must not be called once world_ is gone.
    World* world = world_.get();
    events->SetClock([world] { return world->time.unscaledTime; });
    services.UseAnalytics(std::move(events));
    if (!options.memoryStores) {
        // With no folder too: the stores then say that progress is not being saved.
        SqliteStores stores = OpenSqliteStores(dir);
        services.UseStoreBackends(std::move(stores.save), std::move(stores.prefs));
    }
    services.UseAudio(OpenDesktopAudio());
    RegisterGameScenes(*world_);

    // Needs the context made current above. If it is not ready, the window and world stay for
    // Shutdown to release, which the destructor calls.
    device_ = std::make_unique<GlDevice>(GlDeviceOptions{false, options.samples});
    if (!device_->Ready()) return false;
    renderer_ = std::make_unique<Renderer>(*device_);
    renderer_->Init(GameRendererConfig());

    int fw = 0, fh = 0;
    glfwGetFramebufferSize(window_, &fw, &fh);
    // The size is in framebuffer pixels, not window units, and is set before the scene loads so
    // that loading already sees the real screen.
    world_->screen.width = std::max(1, fw);
    world_->screen.height = std::max(1, fh);
    // The benchmark draws the shop alone; everything else starts as the app does. Either
    // says so when there is no such scene.
    const bool loaded =
        options.bareScene ? world_->LoadSceneNow(options.scene) : StartGame(*world_, options.scene);
    if (!loaded) return false;
    if (options.showFrameRate) DisplayFrameRate::ShowIn(*world_);
    ReportScene();
    // Taken after loading, so the first Tick does not count the start-up as elapsed time.
    last_ = std::chrono::steady_clock::now();
    return true;
}

bool DesktopApp::Tick() {
    // window_ is null before a successful window creation and after Shutdown.
    if (quit_ || !window_) return false;
    if (paused_)
        glfwWaitEventsTimeout(0.1);  // the game stands still: do not spin
    else
        glfwPollEvents();
    if (glfwWindowShouldClose(window_)) quit_ = true;
    // Checked after the events because an Escape press sets quit_ from inside the polling.
    if (quit_) return false;

    int fw = 0, fh = 0;
    glfwGetFramebufferSize(window_, &fw, &fh);
    // A minimised window can report 0 × 0; the world then keeps its last real size.
    if (fw > 0 && fh > 0) {  // the layout follows the window
        world_->screen.width = fw;
        world_->screen.height = fh;
    }
    // Runs after polling, so the key states are fresh, and before the world's tick, so the events
    // are queued in time for this frame.
    FeedVirtualFinger();

    const auto now = std::chrono::steady_clock::now();
    const double real = std::chrono::duration<double>(now - last_).count();
    // Moved on while paused too; otherwise the first tick after a pause would be handed the whole
    // pause as elapsed time.
    last_ = now;
    // Paused, the game stands still as a phone app in the background does; otherwise the
    // world's clock cuts long stalls, and a fixed frame time makes runs repeatable.
    if (!paused_) world_->Tick(SecondsToTicks(options_.frameTime > 0 ? options_.frameTime : real));
    ReportScene();
    const auto ticked = std::chrono::steady_clock::now();
    auto ms = [](auto from, auto to) {
        return std::chrono::duration<double, std::milli>(to - from).count();
    };
    times_.tick = ms(now, ticked);

    // A window that only lost focus is still drawn, with the world standing still. When drawing is
    // skipped, the draw and swap times keep their earlier values.
    if (!iconified_ && fw > 0 && fh > 0) {
        renderer_->Render(*world_);
        if (options_.finishFrames) glFinish();  // time the drawing itself, not its queueing
        const auto drawn = std::chrono::steady_clock::now();
        times_.draw = ms(ticked, drawn);
        // `drawn` is already taken, so a screenshot's cost is counted in this frame's swap time.
        if (screenshotWanted_) {
            screenshotWanted_ = false;
            const std::string path = Screenshot();
            if (!path.empty()) Say("wrote " + path + " (" + StatusLine() + ")");
        }
        glfwSwapBuffers(window_);
        times_.swap = ms(drawn, std::chrono::steady_clock::now());
    }
    // The key press only sets the flag, so the line describes the world after this frame's tick.
    if (statusWanted_) {
        statusWanted_ = false;
        Say("status " + StatusLine());
    }
    return !quit_;
}

// The order matters. The game hears of the quit while everything still exists, the renderer goes
// before the device it refers to, and both go before the window, whose context their GL objects
// need.
void DesktopApp::Shutdown() {
    if (shutDown_) return;
    // Makes the destructor's call do nothing after an explicit one.
    shutDown_ = true;
    if (world_) world_->SendApplicationQuit();  // the game saves what it keeps
    renderer_.reset();
    device_.reset();
    world_.reset();
    if (window_) {
        glfwDestroyWindow(window_);
        window_ = nullptr;
        glfwTerminate();
        Say("quit");
    }
}

std::string DesktopApp::Screenshot() {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer_->ReadFrame(rgba, w, h)) {
        LogLine("screenshot", "cannot read the frame back");
        return {};
    }
    // Bytes 3, 7, 11 and so on are the alpha of each RGBA pixel.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(options_.screenshotDir, ec);
    for (int n = 1;; ++n) {
        const fs::path path =
            fs::path(options_.screenshotDir) / ("screenshot-" + std::to_string(n) + ".png");
        // Takes the lowest free number: with 1 and 3 present it writes 2, so existing pictures are
        // kept. The loop ends at the first free name whether or not writing works; a failure gives
        // an empty path.
        if (fs::exists(path, ec)) continue;
        return WritePng(path.string(), w, h, rgba) ? path.string() : std::string();
    }
}

std::string DesktopApp::GraphicsName() const {
    return device_ ? device_->RendererName() : "";
}

// snprintf cuts each part to the buffer, so a very long scene name shortens the line. The player's
// position is added only when the world has an object of that name.
std::string DesktopApp::StatusLine() const {
    char text[256];
    const Scene* scene = world_->ActiveScene();
    std::snprintf(text, sizeof text, "frame=%llu scene=%s size=%dx%d",
                  static_cast<unsigned long long>(world_->time.frameCount),
                  scene ? scene->name.c_str() : "none", world_->screen.width,
                  world_->screen.height);
    std::string line = text;
    if (const GameObject* player = world_->Find("Player")) {
        const Vector3 p = player->transform.Position();
        std::snprintf(text, sizeof text, " player=%.3f,%.3f,%.3f", p.x, p.y, p.z);
        line += text;
    }
    return line;
}

// Compares build indices, so reloading the same scene prints nothing. Having no scene counts as
// -1: it is remembered without a line, and the next scene is then announced even if it is the same
// as before.
void DesktopApp::ReportScene() {
    const Scene* scene = world_->ActiveScene();
    const int index = scene ? scene->buildIndex : -1;
    if (index == lastScene_) return;
    lastScene_ = index;
    if (scene) Say("scene " + scene->name + " (" + std::to_string(index) + ")");
}

// ---------------------------------------------------------------- input

Vector2 DesktopApp::CursorPixels(double x, double y) const {
    // The cursor comes in window units with y pointing down, and the two sizes differ on scaled
    // displays. With a 720 × 1280 window and a 1440 × 2560 framebuffer, (100, 200) becomes (200,
    // 2560 - 400) = (200, 2160).
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    const double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0;
    const double sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(fh - y * sy)};  // origin lower-left
}

void DesktopApp::FeedVirtualFinger() {
    auto held = [&](int a, int b) {
        return glfwGetKey(window_, a) == GLFW_PRESS || glfwGetKey(window_, b) == GLFW_PRESS;
    };
    DirectionInput in;
    in.left = held(GLFW_KEY_A, GLFW_KEY_LEFT);
    in.right = held(GLFW_KEY_D, GLFW_KEY_RIGHT);
    in.up = held(GLFW_KEY_W, GLFW_KEY_UP);
    in.down = held(GLFW_KEY_S, GLFW_KEY_DOWN);
    for (int j = GLFW_JOYSTICK_1; j <= GLFW_JOYSTICK_4; ++j) {
        GLFWgamepadstate pad;
        if (glfwJoystickIsGamepad(j) && glfwGetGamepadState(j, &pad)) {
            // GLFW's stick axis points down and the game's points up, hence the minus. The first
            // gamepad found is used, even if its stick is at rest.
            in.stick = {pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X], -pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y]};
            break;
        }
    }
    // Clearing the input gives a zero direction, which makes Update lift a finger that is down.
    if (paused_) in = {};  // a paused app holds no finger down
    events_.clear();
    finger_.Update(finger_.Direction(in), mouseDown_, world_->screen, world_->time.physicsStepCount,
                   events_);
    for (const PointerEvent& e : events_) world_->input.QueuePointer(e);
}

void DesktopApp::Key(int key, int action) {
    // The world is told of changes only, so the system's key repeat is dropped.
    if (action == GLFW_REPEAT) return;
    const bool down = action == GLFW_PRESS;
    for (const KeyMap& k : kKeys)
        if (k.glfw == key) world_->input.SetKey(k.key, down);
    if (!down) return;
    // Escape is in the key table as well, so the world gets the press before the app quits.
    if (key == GLFW_KEY_ESCAPE) quit_ = true;
    if (key == GLFW_KEY_F12) screenshotWanted_ = true;
    if (key == GLFW_KEY_F11) statusWanted_ = true;
}

void DesktopApp::MouseButton(int button, int action) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0, y = 0;
    glfwGetCursorPos(window_, &x, &y);
    const Vector2 at = CursorPixels(x, y);
    // mouseDown_ keeps Down and Up in pairs: a release is ignored when its press was already ended
    // by a pause.
    if (action == GLFW_PRESS && !mouseDown_) {
        events_.clear();
        // Both pointers use id 0, so the finger's Up has to be queued before the mouse's Down.
        finger_.Release(events_);  // the mouse takes over from the keys
        for (const PointerEvent& e : events_) world_->input.QueuePointer(e);
        world_->input.QueuePointer({PointerPhase::Down, at, 0});
        mouseDown_ = true;
    } else if (action == GLFW_RELEASE && mouseDown_) {
        world_->input.QueuePointer({PointerPhase::Up, at, 0});
        mouseDown_ = false;
    }
}

void DesktopApp::UpdatePause() {
    // Minimising can arrive as a focus change and an iconify change. Both feed this one state, and
    // the comparison below lets only a real change through, so the game hears of one pause. It
    // resumes only when the window is both focused and restored.
    const bool pause = !focused_ || iconified_;
    if (pause == paused_) return;
    paused_ = pause;
    if (pause && mouseDown_) {  // no button-up will come to a window that lost focus
        double x = 0, y = 0;
        glfwGetCursorPos(window_, &x, &y);
        // Queued before the world is told of the pause, so the press is not left open while the
        // game stands still.
        world_->input.QueuePointer({PointerPhase::Up, CursorPixels(x, y), 0});
        mouseDown_ = false;
    }
    world_->SendApplicationPause(pause);
    Say(pause ? "paused" : "resumed");
}

void DesktopApp::OnKey(GLFWwindow* w, int key, int, int action, int) {
    AppOf(w)->Key(key, action);
}

void DesktopApp::OnMouseButton(GLFWwindow* w, int button, int action, int) {
    AppOf(w)->MouseButton(button, action);
}

// Movement counts only while the button is held; a hovering mouse sends the game nothing.
void DesktopApp::OnCursor(GLFWwindow* w, double x, double y) {
    DesktopApp* app = AppOf(w);
    if (app->mouseDown_)
        app->world_->input.QueuePointer({PointerPhase::Move, app->CursorPixels(x, y), 0});
}

void DesktopApp::OnFocus(GLFWwindow* w, int focused) {
    AppOf(w)->focused_ = focused == GLFW_TRUE;
    AppOf(w)->UpdatePause();
}

void DesktopApp::OnIconify(GLFWwindow* w, int iconified) {
    AppOf(w)->iconified_ = iconified == GLFW_TRUE;
    AppOf(w)->UpdatePause();
}

}  // namespace sf
