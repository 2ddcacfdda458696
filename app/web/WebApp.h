// The browser front end: the world drawn on a WebGL2 canvas (emscripten's GLFW) by the shared
// GL renderer, the page's touches and mouse as the game's pointer (WASD and the arrows as a
// virtual finger), OpenAL sound, the stores in local storage, vibration, and the page's
// visibility as the app's pause and quit. Start-up, one Tick() per browser frame (requested by
// emscripten_set_main_loop), nothing to shut down: a page is simply left.
//
// The canvas keeps the page's layout (a portrait column, see index.html); its framebuffer is
// its CSS size times the device pixel ratio, capped at 2 so large phones do not pay for
// pixels nobody sees. Each frame the page's state object (window.shopfloor, state.js) is
// updated for tests and tools.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/common/ShadowFallback.h"
#include "app/common/VirtualFinger.h"
#include "app/web/PagePointer.h"
#include "platform/Handle.h"

struct GLFWwindow;

namespace sf {

class World;
class GameObject;
class GlDevice;
class Renderer;
class Scene;

class WebApp {
public:
    WebApp();
    ~WebApp();
    WebApp(const WebApp&) = delete;
    WebApp& operator=(const WebApp&) = delete;

    // The canvas, the world and its backends, the first scene; false (after a line) when the
    // browser gives no WebGL2.
    bool Start();
    // One browser frame: the world's frame on real time, drawing, the page's state.
    void Tick();

    // The page's events.
    void Touch(int type, long finger, Vector2 css);    // EMSCRIPTEN_EVENT_TOUCH*
    void Mouse(int type, int button, Vector2 client);  // EMSCRIPTEN_EVENT_MOUSE*, window CSS px
    void KeyChanged(const char* code, bool down);      // KeyboardEvent.code ("KeyW", "ArrowUp")
    void SetHidden(bool hidden);                       // the app's pause and resume
    void PageHide();                                   // the app's quit; the page may come back

    // Queries for tests and tools (window.shopfloor): the object at a scene path.
    GameObject* FindObject(const std::string& path) const;
    // The screen rectangle of the interface object at `path` in canvas CSS pixels from the
    // top-left (left, top, width, height); false when there is none or it is switched off.
    bool ScreenRectOf(const std::string& path, float out[4]) const;
    // The last analytics events, a JSON array of the event log's lines.
    const std::string& RecentEvents();
    World& GetWorld() { return *world_; }

private:
    void Give(const std::optional<PointerEvent>& event);
    void FeedVirtualFinger();
    void UpdateCanvas();
    void Draw();
    void Publish();
    void ResumeAudio();

    std::unique_ptr<World> world_;
    GLFWwindow* window_ = nullptr;
    std::unique_ptr<GlDevice> device_;
    std::unique_ptr<Renderer> renderer_;
    PagePointer pointer_;
    VirtualFinger finger_;  // the arrow keys and WASD, as on the desktop
    DirectionInput keys_;
    std::vector<PointerEvent> fingerEvents_;
    CanvasSize canvas_;
    Vector2 canvasOrigin_{0.0f};  // the canvas's top-left in the window, CSS pixels
    ObjectId playerId_;           // found again after every scene load; a stale id resolves to null
    bool hidden_ = false;
    bool audioResumed_ = false;
    double last_ = 0;                  // ms, emscripten_get_now()
    long frames_ = 0;                  // frames drawn
    double worldMs_ = 0, drawMs_ = 0;  // the last frame's world tick and drawing (CPU), ms
    std::string events_;
    ShadowFallback shadowFallback_;
    bool softwareGl_ = false;  // WebGL drawn in software: blob shadows, no antialiasing
};

}  // namespace sf
