#include "app/web/WebApp.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

#include "app/common/GameArt.h"
#include "core/AreaLoader.h"
#include "core/DataManager.h"
#include "money/CashManager.h"
#include "platform/EventLogAnalytics.h"
#include "platform/LocalAdService.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/device/GlDevice.h"
#include "platform/null/MemoryBackend.h"
#include "platform/openal/OpenAlAudio.h"
#include "platform/ui/RectTransform.h"
#include "platform/web/LocalStorageBackend.h"
#include "platform/web/WebHaptics.h"
#include "player/PlayerController.h"
#include "player/PlayerManager.h"
#include "progression/TutorialManager.h"
#include "scenes/Scenes.h"
#include "services/DisplayFrameRate.h"

namespace sf {

// The game's font cut to its glyphs and baked (font/PageFont.cpp, made by the build).
extern const uint8_t kPageFont[];
extern const size_t kPageFontSize;

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr double kMaxPixelRatio = 2;  // sharper than this is lost on a phone, and costs

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* app) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged)
            static_cast<WebApp*>(app)->Touch(
                type, t.identifier, {static_cast<float>(t.targetX), static_cast<float>(t.targetY)});
    }
    return EM_TRUE;  // no scrolling, zooming or made-up mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* app) {
    // Moves and lifts are heard on the window, so a drag that leaves the canvas still ends;
    // the app turns their window coordinates into the canvas's.
    static_cast<WebApp*>(app)->Mouse(
        type, e->button, {static_cast<float>(e->clientX), static_cast<float>(e->clientY)});
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN;  // no text selection on a press
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* app) {
    if (e->repeat) return EM_FALSE;
    static_cast<WebApp*>(app)->KeyChanged(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_FALSE;  // the browser's own keys (reload, zoom) keep working
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* app) {
    static_cast<WebApp*>(app)->SetHidden(e->hidden);
    return EM_FALSE;
}

// pagehide has no html5.h callback; it comes back into WebApp::PageHide through main.cpp.
// clang-format off
EM_JS(void, sf_web_listen_pagehide, (), {
    window.addEventListener(
        "pagehide", function() { Module["_sf_web_page_hide"](); });
});
// clang-format on

// OpenAL's audio contexts start suspended until a gesture; emscripten resumes them on the
// first touchstart, which some browsers do not count as one, so every press asks again
// until one is running.
// clang-format off
EM_JS(int, sf_web_resume_audio, (), {
    if (typeof AL === "undefined" || !AL.contexts) return 1;
    let running = 1;
    for (const id in AL.contexts) {
        const ctx = AL.contexts[id];
        if (!ctx || !ctx.audioCtx) continue;
        if (ctx.audioCtx.state !== "running") {
            running = 0;
            ctx.audioCtx.resume();
        }
    }
    return running;
});
// clang-format on

// Where the canvas's top-left corner lies in the window, CSS pixels.
// clang-format off
EM_JS(void, sf_web_canvas_origin, (float* left, float* top), {
    const r = Module.canvas.getBoundingClientRect();
    HEAPF32[left >> 2] = r.left;
    HEAPF32[top >> 2] = r.top;
});
// clang-format on

// Hands this frame's state to window.shopfloor (state.js).
// clang-format off
EM_JS(void, sf_web_publish,
      (double frames, int scene, int hasPlayer, float x, float y, float z, int hasMoney, int money,
       double worldMs, double drawMs, const char* saveTrouble, int loading, int tutorialStep,
       int tutorialOk),
      {
          if (Module.shopfloorPublish)
              Module.shopfloorPublish(frames, scene, hasPlayer, x, y, z, hasMoney, money, worldMs, drawMs,
                                      saveTrouble, loading, tutorialStep, tutorialOk);
      });
// clang-format on

// Whether the page's address asks for something: "?fps", "?fps=1&…".
// clang-format off
EM_JS(int, sf_web_query_has, (const char* name), {
    return new URLSearchParams(window.location.search).has(UTF8ToString(name)) ? 1 : 0;
});
EM_JS(void, sf_web_open, (const char* address), {
    window.open(UTF8ToString(address), "_blank", "noopener");
});
// clang-format on

// Opens addresses in a new tab; the address is checked before it comes here.
class WebDevice : public Device {
protected:
    void OpenInBrowser(const std::string& address) override { sf_web_open(address.c_str()); }
};

}  // namespace

WebApp::WebApp() = default;
WebApp::~WebApp() = default;

bool WebApp::Start() {
    if (!glfwInit()) {
        LogLine("web", "cannot start GLFW");
        return false;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_ALPHA_BITS, 0);  // an opaque canvas: nothing of the page shows through
    UpdateCanvas();
    window_ =
        glfwCreateWindow(canvas_.pixelWidth, canvas_.pixelHeight, "Shopfloor", nullptr, nullptr);
    if (!window_) {
        LogLine("web", "this browser gives no WebGL2 context");
        return false;
    }
    glfwMakeContextCurrent(window_);

    world_ = std::make_unique<World>();
    Services& services = world_->GetServices();
    if (LocalStorageBackend::Available())
        services.UseStoreBackends(std::make_unique<LocalStorageBackend>("save"),
                                  std::make_unique<LocalStorageBackend>("prefs"));
    else {
        LogLine("save", "the browser keeps no local storage here; progress is not being saved");
        auto save = std::make_unique<MemoryBackend>();
        auto prefs = std::make_unique<MemoryBackend>();
        save->trouble = prefs->trouble = store_trouble::NoStorage;
        services.UseStoreBackends(std::move(save), std::move(prefs));
    }
    services.UseHaptics(std::make_unique<WebHaptics>());
    services.UseAudio(OpenDesktopAudio());  // emscripten's OpenAL on Web Audio
    // The services as they ship: house ads, and the event log kept in memory (the page has no
    // file; window.shopfloor.events reads it).
    const ServiceSettings settings;
    services.UseDevice(std::make_unique<WebDevice>());
    services.UseSettings(settings);
    services.UseAds(std::make_unique<LocalAdService>(*world_, settings));
    auto events = std::make_unique<EventLogAnalytics>("");
    World* world = world_.get();
    events->SetClock([world] { return world->time.unscaledTime; });
    services.UseAnalytics(std::move(events));
    RegisterGameScenes(*world_);
    world_->sceneLoaded.Subscribe(this, [this](Scene&) {
        const PlayerController* player = world_->FindObjectOfType<PlayerController>();
        playerId_ = player ? player->gameObject->Id() : ObjectId{};
    });

    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    sf_web_listen_pagehide();

    device_ = std::make_unique<GlDevice>();
    if (!device_->Ready()) return false;
    renderer_ = std::make_unique<Renderer>(*device_);
    const double initStart = emscripten_get_now();
    renderer_->Init(GameRendererConfig(std::span<const uint8_t>(kPageFont, kPageFontSize)));
    const double initEnd = emscripten_get_now();

    UpdateCanvas();
    world_->LoadSceneNow(0);  // the start-up scene moves on to the saved area
    if (sf_web_query_has("fps")) DisplayFrameRate::ShowIn(*world_);
    std::printf("shopfloor: started: renderer %.0f ms, first scene %.0f ms\n", initEnd - initStart,
                emscripten_get_now() - initEnd);
    last_ = emscripten_get_now();
    return true;
}

void WebApp::Tick() {
    const double now = emscripten_get_now();
    const double real = (now - last_) / 1000.0;
    last_ = now;
    UpdateCanvas();
    FeedVirtualFinger();
    // The world's clock cuts long stalls (a tab in the background, a slow first frame).
    world_->Tick(SecondsToTicks(std::max(real, 0.0)));
    const double ticked = emscripten_get_now();
    Draw();
    const double drawn = emscripten_get_now();
    worldMs_ = ticked - now;
    drawMs_ = drawn - ticked;
    ++frames_;
    Publish();
}

void WebApp::UpdateCanvas() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    CanvasSize size;
    size.cssWidth = static_cast<float>(std::max(cssWidth, 1.0));
    size.cssHeight = static_cast<float>(std::max(cssHeight, 1.0));
    size.pixelWidth = std::max(1, static_cast<int>(std::lround(size.cssWidth * ratio)));
    size.pixelHeight = std::max(1, static_cast<int>(std::lround(size.cssHeight * ratio)));
    if (size.pixelWidth != canvas_.pixelWidth || size.pixelHeight != canvas_.pixelHeight)
        emscripten_set_canvas_element_size(kCanvas, size.pixelWidth, size.pixelHeight);
    canvas_ = size;
    pointer_.SetCanvas(size);
    sf_web_canvas_origin(&canvasOrigin_.x, &canvasOrigin_.y);
    if (world_) {  // the game lays its screen out for the framebuffer, as on a phone
        world_->screen.width = size.pixelWidth;
        world_->screen.height = size.pixelHeight;
        world_->screen.dpi = static_cast<float>(96.0 * ratio);
    }
}

void WebApp::Draw() {
    renderer_->Render(*world_);
}

// ---------------------------------------------------------------- the page's events

void WebApp::Give(const std::optional<PointerEvent>& event) {
    if (!event || !world_ || hidden_) return;
    if (event->phase == PointerPhase::Down) {  // a real finger or the mouse takes over the keys'
        fingerEvents_.clear();
        finger_.Release(fingerEvents_);
        for (const PointerEvent& e : fingerEvents_) world_->input.QueuePointer(e);
    }
    world_->input.QueuePointer(*event);
    if (event->phase != PointerPhase::Move) ResumeAudio();
}

void WebApp::FeedVirtualFinger() {
    fingerEvents_.clear();
    const DirectionInput none;
    finger_.Update(finger_.Direction(hidden_ ? none : keys_), pointer_.Held(), world_->screen,
                   world_->time.physicsStepCount, fingerEvents_);
    for (const PointerEvent& e : fingerEvents_) world_->input.QueuePointer(e);
}

void WebApp::KeyChanged(const char* code, bool down) {
    const std::string_view c(code);
    if (c == "KeyA" || c == "ArrowLeft") keys_.left = down;
    if (c == "KeyD" || c == "ArrowRight") keys_.right = down;
    if (c == "KeyW" || c == "ArrowUp") keys_.up = down;
    if (c == "KeyS" || c == "ArrowDown") keys_.down = down;
    if (down) ResumeAudio();  // a key press is a gesture too
}

void WebApp::Touch(int type, long finger, Vector2 css) {
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            Give(pointer_.FingerDown(finger, css));
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            Give(pointer_.FingerMove(finger, css));
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
        case EMSCRIPTEN_EVENT_TOUCHCANCEL:
            Give(pointer_.FingerUp(finger, css));
            break;
        default:
            break;
    }
}

void WebApp::Mouse(int type, int button, Vector2 client) {
    const Vector2 css = client - canvasOrigin_;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (button == 0) Give(pointer_.MouseDown(css));
            break;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            Give(pointer_.MouseMove(css));
            break;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (button == 0) Give(pointer_.MouseUp(css));
            break;
        default:
            break;
    }
}

void WebApp::SetHidden(bool hidden) {
    if (!world_ || hidden == hidden_) return;
    if (hidden) {  // no lift reaches a hidden page
        Give(pointer_.Release());
        keys_ = {};
    }
    hidden_ = hidden;
    world_->SendApplicationPause(hidden);  // the game saves on pause
    last_ = emscripten_get_now();          // the time away is no game time
}

void WebApp::PageHide() {
    if (world_) world_->SendApplicationQuit();  // the game saves what it keeps
}

void WebApp::ResumeAudio() {
    if (!audioResumed_) audioResumed_ = sf_web_resume_audio() == 1;
}

// ---------------------------------------------------------------- the page's state

GameObject* WebApp::FindObject(const std::string& path) const {
    if (!world_) return nullptr;
    if (Scene* scene = world_->ActiveScene())
        if (GameObject* go = scene->Find(path)) return go;
    return world_->Find(path);
}

void WebApp::Publish() {
    const Scene* scene = world_->ActiveScene();
    const auto* player = dynamic_cast<const GameObject*>(world_->Registry().Resolve(playerId_));
    const Vector3 p = player ? player->transform.Position() : Vector3(0.0f);
    const bool hasMoney = CashManager::instance != nullptr;
    Services& services = world_->GetServices();
    const char* trouble = services.Saves().Trouble();
    if (!trouble) trouble = services.Prefs().Trouble();
    const DataManager* data = DataManager::Instance;
    const TutorialManager* tutorial = data && data->player ? data->player->tutorial : nullptr;
    sf_web_publish(
        static_cast<double>(frames_), scene ? scene->buildIndex : -1, player ? 1 : 0, p.x, p.y, p.z,
        hasMoney ? 1 : 0, hasMoney ? CashManager::instance->money : 0, worldMs_, drawMs_, trouble,
        AreaLoader::instance && !AreaLoader::instance->loadingCompleted ? 1 : 0,
        tutorial ? tutorial->StepOnScreen() : -1, tutorial && tutorial->OkShown() ? 1 : 0);
}

}  // namespace sf

namespace sf {

bool WebApp::ScreenRectOf(const std::string& path, float out[4]) const {
    GameObject* go = FindObject(path);
    if (!go || !go->ActiveInHierarchy()) return false;
    const auto* rt = go->GetComponent<RectTransform>();
    if (!rt) return false;
    const Rect r = rt->ScreenRect();
    const float ratio = canvas_.pixelWidth / std::max(1.0f, canvas_.cssWidth);
    out[0] = r.x / ratio;
    out[1] = (static_cast<float>(canvas_.pixelHeight) - (r.y + r.height)) / ratio;
    out[2] = r.width / ratio;
    out[3] = r.height / ratio;
    return true;
}

const std::string& WebApp::RecentEvents() {
    const auto* log = dynamic_cast<const EventLogAnalytics*>(&world_->GetServices().Analytics());
    events_ = log ? log->RecentJson() : "[]";
    return events_;
}

}  // namespace sf
