// shop-sim-gl's drawing: an OpenGL ES context with no window (EGL; a hidden GLFW window when
// EGL has none to give), the GL device drawing offscreen and the game's renderer, hooked
// into the simulator's screenshot command.
#pragma once

#include <memory>
#include <string>

namespace sf {

class Simulator;

class GlScreenshots {
public:
    GlScreenshots();
    ~GlScreenshots();
    // Makes the context and the renderer and installs the hook; false with a line if not.
    bool Attach(Simulator& sim);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace sf
