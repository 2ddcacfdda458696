// The desktop front end: a GLFW window with an OpenGL ES 3.0 context, the world, its
// backends (SQLite stores in the data folder, OpenAL sound) and the renderer. Start-up,
// one Tick() per frame, shutdown — the same shape as shop-sim's and the browser's mains.
//
// Input: a left-button mouse drag is a finger (down, moves, up; pointer 0, framebuffer
// pixels from the lower-left); WASD, the arrows and a gamepad's left stick drive a virtual
// finger on the joystick. Escape or closing the window quits; losing focus or being
// minimised pauses (the game saves and stands still), getting them back resumes. F12 writes
// screenshot-<n>.png; F11 prints a status line. Lines for the operator go to stdout
// ("shopfloor: …").
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/common/VirtualFinger.h"

struct GLFWwindow;

namespace sf {

class World;
class GlDevice;
class Renderer;

struct DesktopOptions {
    int width = 720;  // window size asked for; shrunk to fit the monitor
    int height = 1280;
    std::string dataDir;        // empty: the usual data folder (SHOPFLOOR_DATA_DIR, XDG)
    bool memoryStores = false;  // keep nothing on disk (the benchmark)
    double frameTime = 0;       // > 0: every frame advances this many seconds (tests)
    int scene = 0;              // after the start-up scene; 0: the saved area
    bool bareScene = false;     // load `scene` alone, without the start-up scene (the benchmark)
    int samples = 0;            // multisampling
    bool vsync = true;
    bool finishFrames = false;  // wait for each frame's drawing to end (the benchmark)
    std::string screenshotDir = ".";
    bool showFrameRate = false;  // the frame-time readout in the upper right
};

class DesktopApp {
public:
    DesktopApp();
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Opens the window and loads the first scene; false (after a line) when it cannot.
    bool Start(const DesktopOptions& options);
    // One frame: input, the world's frame, drawing. False once the app should quit.
    bool Tick();
    // The quit event (the game saves), then everything closed.
    void Shutdown();

    World& GetWorld() { return *world_; }
    Renderer& GetRenderer() { return *renderer_; }
    // Writes the frame just drawn; the path written, empty on failure.
    std::string Screenshot();
    std::string StatusLine() const;
    std::string GraphicsName() const;  // the GL renderer ("llvmpipe (LLVM 15.0.6, 256 bits)")
    // Where the last frame's time went, milliseconds (the benchmark reports them).
    struct FrameTimes {
        double tick = 0;  // the world's frame
        double draw = 0;  // collecting and drawing (to the end of the GPU's work with finishFrames)
        double swap = 0;  // presenting
    };
    const FrameTimes& LastFrameTimes() const { return times_; }
    // Whether the app is paused (focus lost or minimised).
    bool Paused() const { return paused_; }

private:
    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void OnCursor(GLFWwindow* w, double x, double y);
    static void OnFocus(GLFWwindow* w, int focused);
    static void OnIconify(GLFWwindow* w, int iconified);

    Vector2 CursorPixels(double x, double y) const;
    void Key(int key, int action);
    void MouseButton(int button, int action);
    void UpdatePause();
    void FeedVirtualFinger();
    void ReportScene();

    DesktopOptions options_;
    GLFWwindow* window_ = nullptr;
    std::unique_ptr<World> world_;
    std::unique_ptr<GlDevice> device_;
    std::unique_ptr<Renderer> renderer_;
    VirtualFinger finger_;
    std::vector<PointerEvent> events_;
    bool mouseDown_ = false;
    bool focused_ = true, iconified_ = false, paused_ = false;
    bool quit_ = false, shutDown_ = false;
    bool screenshotWanted_ = false, statusWanted_ = false;
    int lastScene_ = -1;
    std::chrono::steady_clock::time_point last_;
    FrameTimes times_;
};

}  // namespace sf
