// An OpenGL ES 3 context without a window, for rendering headless (shop-sim-gl): EGL on
// Mesa's surfaceless platform, else EGL's default display with a small pbuffer. Draw into
// a framebuffer of your own (GlDevice with offscreen set).
#pragma once

#include <string>

namespace sf {

class EglContext {
public:
    EglContext() = default;
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Makes the context current on this thread; false with `error` filled when no way works.
    bool Create(std::string& error);
    bool Valid() const { return context_ != nullptr; }

private:
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
};

}  // namespace sf
