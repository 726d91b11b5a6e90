#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace hw {

class InputFeed;

// The desktop's devices through SDL: keyboard, mouse, touch, game controllers with
// hot-plug, and the accelerometer and gyroscope where there are. Pump() moves every pending event
// into the input feed and reports what concerns the window.
//
// Positions reach the feed in pixels from the lower-left corner. The left mouse button is
// also a finger on the screen (the touch controls answer to it); real touches make SDL
// send copies as mouse events, which are dropped so a touch counts once. While the
// pointer is captured the mouse turns the view instead (Look), and the pointer rests at
// the centre of the screen, where the gaze is.
class SdlInput {
public:
    // The finger id the left mouse button presses with.
    static constexpr int kMouseFinger = 1000;
    // Degrees of view turn per pixel of mouse motion while captured.
    static constexpr float kLookDegreesPerPixel = 0.15f;

    struct WindowEvents {
        bool quit = false;  // the window's close button (or the desktop's quit)
        bool resized = false;
        bool minimized = false;
        bool restored = false;
        bool focusLost = false;
        bool focusGained = false;
        bool toggleFullScreen = false;  // F11, Alt+Return
        bool toggleCapture = false;     // F1
        bool escape = false;            // Escape went down (it reaches the game too)
        bool clicked = false;           // a mouse button or finger went down
    };

    struct Screen {
        int windowWidth = 1, windowHeight = 1;  // window units (SDL's mouse coordinates)
        int pixelWidth = 1, pixelHeight = 1;    // the drawable
    };

    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    WindowEvents Pump(InputFeed& feed, const Screen& screen);
    // Sleeps until an event arrives or `milliseconds` pass (a minimised window's wait).
    static void WaitForEvents(int milliseconds);

    // Mouse look: the view starts from where it looks now.
    void SetCaptured(bool captured, float pitch, float heading);
    bool captured() const { return captured_; }
    bool hasGyroscope() const { return gyroscope_ != nullptr; }
    // While true (a full-screen panel is up) clicks are reported but not passed on.
    void SetSwallowClicks(bool swallow) { swallowClicks_ = swallow; }

    // --- stand-ins for devices, so the translation can be driven without hardware
    // A virtual game controller; returns its device index, or -1.
    static int AttachVirtualGamepad(const std::string& name);
    static void DetachVirtualGamepads();
    // SDL controller axis / button numbers (SDL_GameControllerAxis, ...Button).
    static void SetVirtualGamepadAxis(int axis, int16_t value);
    static void SetVirtualGamepadButton(int button, bool down);
    // Queues a key as SDL would report it (`name` as SDL names keys: "A", "Left", "F1").
    static void PushKey(const std::string& name, bool down);
    // Queues a finger (normalised 0..1 from the top-left) with SDL's mouse copy of it.
    static void PushFinger(int64_t finger, float x, float y, int phase /*0 down 1 move 2 up*/);
    // `button` as the game numbers them (0 left); x, y in window units from the top-left.
    static void PushMouseButton(int button, bool down, int x, int y);
    static void PushMouseMotion(int x, int y, int dx, int dy);
    // Queues a click on the window's close button.
    static void PushWindowClose();

private:
    struct Pad {
        void* controller = nullptr;  // SDL_GameController
        int slot = 0;
    };
    void OpenPad(int deviceIndex, InputFeed& feed);
    void ClosePad(int32_t instanceId, InputFeed& feed);
    void ReadAccelerometer(InputFeed& feed);
    int FingerSlot(int64_t sdlFinger);

    std::map<int32_t, Pad> pads_;  // by SDL instance id
    std::map<int64_t, int> fingers_;
    int nextFinger_ = 0;
    void* accelerometer_ = nullptr;  // SDL_Sensor
    void* gyroscope_ = nullptr;      // SDL_Sensor, opened only to say there is one
    bool captured_ = false;
    bool swallowClicks_ = false;
    bool mouseDown_ = false;
    float pitch_ = 0, heading_ = 0;
    Vector2 lastMouse_;
};

}  // namespace hw
