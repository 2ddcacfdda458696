/*
 * Gives the simulator a way to draw its world into a PNG. Attach builds a context, then the
 * device, then the renderer, stopping at the first of the context or device that fails, and
 * installs the hook last. The hook keeps a plain pointer to the renderer, so this object must
 * outlive the last screenshot taken.
 */
#include "app/sim/gl/GlScreenshots.h"

#include <vector>

#include "app/common/GameArt.h"
#include "app/sim/Sim.h"
#include "platform/Log.h"
#include "platform/gl/Png.h"
#include "platform/gl/Renderer.h"
#include "platform/gl/device/GlDevice.h"
#include "platform/gl/egl/EglContext.h"

#if SHOPFLOOR_SIM_GLFW
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#endif

namespace sf {

struct GlScreenshots::Parts {
    EglContext egl;
#if SHOPFLOOR_SIM_GLFW
    GLFWwindow* window = nullptr;
#endif
    std::unique_ptr<GlDevice> device;
    std::unique_ptr<Renderer> renderer;

    // The renderer uses the device, and the device needs a current context, so they go in that
    // order. The explicit resets matter because members are otherwise destroyed after this body,
    // when the window is already gone.
    ~Parts() {
        renderer.reset();
        device.reset();
#if SHOPFLOOR_SIM_GLFW
        if (window) {
            glfwDestroyWindow(window);
            glfwTerminate();
        }
#endif
    }

    bool MakeContext() {
        std::string error;
        if (egl.Create(error)) return true;
#if SHOPFLOOR_SIM_GLFW
        if (glfwInit()) {
            glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
            glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
            glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
            window = glfwCreateWindow(16, 16, "shop-sim-gl", nullptr, nullptr);
            if (window) {
                glfwMakeContextCurrent(window);
                return true;
            }
            // The destructor ends GLFW only when there is a window, so a failed creation has to
            // end it here.
            glfwTerminate();
        }
        error += "; no hidden window either";
#endif
        LogLine("shop-sim", "no OpenGL ES context for screenshots: " + error);
        return false;
    }
};

GlScreenshots::GlScreenshots() = default;
// Defaulted here because unique_ptr needs the complete Parts to delete it.
GlScreenshots::~GlScreenshots() = default;

bool GlScreenshots::Attach(Simulator& sim) {
    parts_ = std::make_unique<Parts>();
    if (!parts_->MakeContext()) return false;
    parts_->device = std::make_unique<GlDevice>(GlDeviceOptions{true, 4});
    if (!parts_->device->Ready()) return false;
    parts_->renderer = std::make_unique<Renderer>(*parts_->device);
    parts_->renderer->Init(GameRendererConfig());
    Renderer* renderer = parts_->renderer.get();
    sim.SetScreenshotHook([renderer](World& world, const std::string& file, std::string& error) {
        renderer->Render(world);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!renderer->ReadFrame(rgba, w, h)) {
            error = "the frame could not be read back";
            return false;
        }
        // Makes each pixel opaque: alpha is every fourth byte, so indices 3, 7, 11 and so on.
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
        if (!WritePng(file, w, h, rgba)) {
            error = "'" + file + "' could not be written";
            return false;
        }
        return true;
    });
    return true;
}

}  // namespace sf
