/*
 * Owns the SDL window and its OpenGL context and passes window settings on to SDL. Open must
 * succeed before the calls that use the window or the context; it starts the video system, then
 * creates the window, then the context, and stores each as soon as it exists. The setters record a
 * new state according to what SDL reports, so the getters can differ from what was asked for.
 */
#include "platform/render/DesktopWindow.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/render/DriverAllocations.h"

namespace hw {

namespace {
SDL_Window* Win(void* w) {
    return static_cast<SDL_Window*>(w);
}
}  // namespace

// Undoes Open in reverse order, since the context belongs to the window and the window to the
// video system. Each part is checked on its own because Open can stop halfway.
DesktopWindow::~DesktopWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(Win(window_));
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string DesktopWindow::Open(const Options& options) {
    DriverAllocations driverAllocations;
    // Without a desktop to show it on, the picture is still drawn (screenshots) offscreen.
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    // A driver named in the environment wins; offscreen is chosen only when neither an X11 nor a
    // Wayland display is announced.
    if ((!chosen || !*chosen) && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("no video system: ") + SDL_GetError();
    videoStarted_ = true;
    // SDL may return null here, which a std::string cannot be built from.
    driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";

    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w) return std::string("no window: ") + SDL_GetError();
    window_ = w;
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) return std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    context_ = ctx;
    // epoxy reports the version as major * 10 + minor, so 3.3 is 33. It asks the current context,
    // which SDL_GL_CreateContext has just set.
    if (epoxy_gl_version() < 33) return "OpenGL 3.3 is not available";
    fullScreen_ = options.fullScreen;
    SetVsync(options.vsync);
    description_ = driver_ + ", GL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
                   " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return {};
}

void DesktopWindow::Size(int& width, int& height) const {
    SDL_GetWindowSize(Win(window_), &width, &height);
}

void DesktopWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(Win(window_), &width, &height);
}

void DesktopWindow::DisplayMode(int& width, int& height, int& refreshRate) const {
    SDL_DisplayMode mode{};
    // Before a window exists, or if its display cannot be determined, the first display is used.
    int display = window_ ? SDL_GetWindowDisplayIndex(Win(window_)) : 0;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0) {
        width = mode.w;
        height = mode.h;
        // SDL gives 0 for an unknown refresh rate; 60 is assumed then.
        refreshRate = mode.refresh_rate > 0 ? mode.refresh_rate : 60;
    } else {
        Size(width, height);
        refreshRate = 60;
    }
}

void DesktopWindow::SetFullScreen(bool fullScreen) {
    if (fullScreen == fullScreen_) return;
    if (SDL_SetWindowFullscreen(Win(window_), fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullScreen_ = fullScreen;
    else
        Log::Diag(std::string("window: full screen switch failed: ") + SDL_GetError());
}

void DesktopWindow::SetSize(int width, int height) {
    // Ignored in full screen, where the size is the desktop's.
    if (!fullScreen_) SDL_SetWindowSize(Win(window_), width, height);
}

// Needs a current context. Interval 1 is tried only if -1 is refused, and vsync_ ends up false if
// both are. When switching off, vsync_ stays true if the driver refuses interval 0.
void DesktopWindow::SetVsync(bool vsync) {
    // Adaptive sync first: a late frame tears instead of halving the rate.
    if (vsync)
        vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else
        vsync_ = SDL_GL_SetSwapInterval(0) != 0;
}

void DesktopWindow::SetNeverSleep(bool neverSleep) {
    DriverAllocations screenSaverBus;  // the desktop's message bus keeps its connection
    if (neverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

// A failed capture leaves the flag false, so the next request tries again. A release is recorded
// even if SDL reports an error.
void DesktopWindow::SetPointerCaptured(bool captured) {
    if (captured == pointerCaptured_) return;
    // Where relative mode is missing (some virtual displays) the pointer just stays free.
    if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) == 0 || !captured)
        pointerCaptured_ = captured;
}

void DesktopWindow::Present() {
    SDL_GL_SwapWindow(Win(window_));
}

}  // namespace hw
