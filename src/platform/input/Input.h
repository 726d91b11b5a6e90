#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector3.h"

namespace hw {

// The current World's input for this frame (its snapshot, taken at the frame's start).
// Outside a World everything reads as idle.
struct Input {
    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down since the last frame
    static bool GetKeyUp(KeyCode key);    // went up since the last frame
    static bool anyKey();
    static bool anyKeyDown();
    // Every key code the input system knows, ascending.
    static std::span<const KeyCode> allKeyCodes() { return KeyCodes::All(); }

    // Named axes ("Horizontal", "Vertical"): smoothed, and raw (−1, 0, 1 for keys).
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    // Mouse buttons; a finger on the screen is button 0.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The primary pointer in pixels from the bottom-left corner (z is 0).
    static Vector3 mousePosition();
    static Vector3 mouseDelta();

    static int touchCount();
    static Touch GetTouch(int index);  // index below touchCount()

    static Vector3 acceleration();  // in g
    static bool gyroSupported();
    static std::vector<std::string> GetJoystickNames();
    static std::string inputString();  // characters typed since the last frame

    // The scripted view direction (degrees), if one was given.
    static bool hasLook();
    static float lookPitch();
    static float lookHeading();
};

}  // namespace hw
