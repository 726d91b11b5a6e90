#pragma once
#include <string>

namespace hw {

// The desktop window with its OpenGL 3.3 core context. Opening it is the only thing that
// touches the video system, so a headless run never gets near it.
class DesktopWindow {
public:
    struct Options {
        std::string title = "Hollow Ward";
        int width = 1280;
        int height = 720;
        bool fullScreen = false;
        bool vsync = true;
    };

    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Returns an error message (no display, no GL 3.3), empty on success.
    std::string Open(const Options& options);
    bool isOpen() const { return window_ != nullptr; }

    // The video driver in use ("x11", "wayland", "offscreen"...).
    const std::string& driver() const { return driver_; }
    // Driver, GL version and renderer, for the diagnostic channel.
    const std::string& description() const { return description_; }
    // Window size in screen units and the size of its picture in pixels.
    void Size(int& width, int& height) const;
    void DrawableSize(int& width, int& height) const;
    // The desktop's own mode: what the game calls the current screen resolution.
    void DisplayMode(int& width, int& height, int& refreshRate) const;
    bool fullScreen() const { return fullScreen_; }
    void SetFullScreen(bool fullScreen);
    void SetSize(int width, int height);
    void SetVsync(bool vsync);
    bool vsync() const { return vsync_; }
    // Keeps the screen saver away while the game wants the screen awake.
    void SetNeverSleep(bool neverSleep);
    // Hides the pointer and reports only relative motion (mouse look).
    void SetPointerCaptured(bool captured);
    bool pointerCaptured() const { return pointerCaptured_; }
    void Present();

private:
    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    std::string driver_;
    std::string description_;
    bool fullScreen_ = false;
    bool vsync_ = false;
    bool pointerCaptured_ = false;
    bool videoStarted_ = false;
};

}  // namespace hw
