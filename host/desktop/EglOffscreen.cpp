/*
 * Builds an EGL display, pbuffer surface and ES 2.0 context in that order and makes them current,
 * so plain GL calls then draw into memory instead of a window. Each handle is stored as soon as it
 * exists and stays null until then, which lets close() undo a half-finished open() as well as a
 * complete one. The context belongs to the thread that called open(), so GL calls and
 * rendererName() go on that same thread.
 */
#include "host/desktop/EglOffscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstring>

namespace desktop {

namespace {

// eglGetError also clears the error it returns, and a later EGL call replaces it, so the callers
// build this text before they call close().
std::string eglError(const char* what)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
    return text;
}

// The surfaceless platform needs no display server; without it, whatever EGL offers.
EGLDisplay headlessDisplay()
{
    // Extensions asked of no display are the client's own; an EGL without that query returns null,
    // hence the test before strstr.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (d != EGL_NO_DISPLAY) return d;
        }
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

bool EglOffscreen::open(int width, int height)
{
    // Opening twice is allowed: the earlier surface and context go first, with everything GL made
    // in them.
    close();
    error_.clear();
    EGLDisplay display = headlessDisplay();
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        error_ = eglError("eglInitialize");
        return false;
    }
    // Kept only once initialised, since close() returns at once without a display; the failures
    // from here on rely on it to release what was made.
    display_ = display;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error_ = eglError("eglBindAPI");
        close();
        return false;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still match nothing, so the count is tested too.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count < 1) {
        error_ = "no EGL configuration for an OpenGL ES 2.0 pbuffer";
        close();
        return false;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    // The members use nullptr for "none", which is what close() and isOpen() test, so EGL's own
    // constant is not left in them.
    if (surface_ == EGL_NO_SURFACE) {
        surface_ = nullptr;
        error_ = eglError("eglCreatePbufferSurface");
        close();
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) {
        context_ = nullptr;
        error_ = eglError("eglCreateContext");
        close();
        return false;
    }
    if (!eglMakeCurrent(display, surface_, surface_, context_)) {
        error_ = eglError("eglMakeCurrent");
        close();
        return false;
    }
    return true;
}

void EglOffscreen::close()
{
    if (!display_) return;
    // Unbound first: a context or surface that is still current is only marked for deletion and
    // lives on until it is released.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    if (surface_) eglDestroySurface(display_, surface_);
    // The display stays initialised: terminating it unloads the driver, and the next open
    // in this process would load it again (and leak-checkers lose its frames).
    eglReleaseThread();
    display_ = surface_ = context_ = nullptr;
}

std::string EglOffscreen::rendererName() const
{
    if (!context_) return std::string();
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
}

}  // namespace desktop
