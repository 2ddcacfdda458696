/*
 * Gets a current context in one of two ways, trying the second only when the first fails. Both
 * ways choose their config and context through one helper, and differ in the surface they ask for.
 * Handles are stored in the object only after eglMakeCurrent succeeds, so after a failed first
 * Create the destructor finds a null display and does nothing.
 */
#include "platform/gl/egl/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace sf {

namespace {

// The caller keeps ownership of the display and terminates it on failure. The chosen config is
// handed back because the pbuffer has to be created from it too.
EGLContext MakeContext(EGLDisplay display, EGLint surfaceType, EGLConfig& config) {
    // EGL_SURFACE_TYPE is a mask of required bits: 0 demands none, while leaving it out would
    // demand window support, EGL's default.
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES3_BIT,
                                 EGL_SURFACE_TYPE,
                                 surfaceType,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_NONE};
    EGLint count = 0;
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1)
        return EGL_NO_CONTEXT;
    // eglCreateContext makes a context for the API bound to this thread, so this comes first.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    return eglCreateContext(display, config, EGL_NO_CONTEXT, version);
}

}  // namespace

bool EglContext::Create(std::string& error) {
    // Surfaceless first: it needs no X server and no GPU device node.
    EGLDisplay display =
        eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLConfig config = nullptr;
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) {
        EGLContext context = MakeContext(display, 0, config);
        if (context != EGL_NO_CONTEXT &&
            eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
            display_ = display;
            context_ = context;
            return true;
        }
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        eglTerminate(display);
    }
    display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
        error = "EGL has no display";
        return false;
    }
    EGLContext context = MakeContext(display, EGL_PBUFFER_BIT, config);
    if (context == EGL_NO_CONTEXT) {
        eglTerminate(display);
        error = "EGL has no OpenGL ES 3 context";
        return false;
    }
    const EGLint size[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, size);
    if (surface == EGL_NO_SURFACE || !eglMakeCurrent(display, surface, surface, context)) {
        // Terminating the display also releases a pbuffer that was created but could not be made
        // current.
        eglDestroyContext(display, context);
        eglTerminate(display);
        error = "EGL cannot make its context current";
        return false;
    }
    display_ = display;
    context_ = context;
    surface_ = surface;
    return true;
}

EglContext::~EglContext() {
    if (!display_) return;
    // Unbind first: EGL puts off destroying a context or surface while it is current.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(display_, surface_);
    if (context_) eglDestroyContext(display_, context_);
    eglTerminate(display_);
}

}  // namespace sf
