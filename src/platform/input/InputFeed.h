#pragma once
#include <bitset>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hw {

// What the devices report between two frames. The back ends (desktop devices, scripted
// input) write here at any time; the input module turns it into one snapshot at the start
// of each frame, so whatever is written before that point counts for that frame.
class InputFeed {
public:
    // Keys, mouse buttons and gamepad buttons by code. A press and release between two
    // snapshots still gives both edges.
    void Key(KeyCode code, bool down);
    void Text(std::string_view utf8);

    // Pointer positions are in pixels from the bottom-left corner of the screen.
    void PointerMove(Vector2 position);
    void PointerButton(int button, bool down);
    // The first finger down also drives the primary pointer (mouse button 0).
    void TouchDown(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, bool canceled = false);

    // In units of g, device axes: a phone lying flat on its back reads (0, 0, -1).
    void SetAcceleration(Vector3 acceleration) { acceleration_ = acceleration; }
    void SetGyroscope(bool present) { gyroscope_ = present; }

    void ConnectGamepad(int pad, std::string name);
    void DisconnectGamepad(int pad);  // releases its buttons and centres its sticks
    // By name, for scripts: a new pad takes the lowest free number, which is returned.
    int ConnectGamepad(std::string name);
    // The number of the first connected pad of that name, or -1.
    int GamepadNamed(std::string_view name) const;
    // Stick axes −1..1, right and up positive.
    void GamepadAxis(int pad, int axis, float value);
    void GamepadButton(int pad, int button, bool down);

    // A named axis held at a value until changed (scripted input: "axis Horizontal -1").
    void HoldAxis(const std::string& name, float value);
    // The scripted view direction, degrees: pitch positive looking down, heading about y.
    void Look(float pitch, float heading);

private:
    friend class InputSystem;
    struct Finger {
        Vector2 position;
        bool began = false;
        bool ended = false;
        bool canceled = false;
    };
    struct Pad {
        std::string name;
        std::map<int, float> axes;
        std::bitset<kGamepadButtons> buttons;
    };
    void SetPadButtons(Pad& pad, std::bitset<kGamepadButtons> buttons);

    std::vector<std::pair<KeyCode, bool>> keyEvents_;
    std::string text_;
    Vector2 pointer_;
    std::map<int, Finger> fingers_;
    int primaryFinger_ = -1;
    Vector3 acceleration_{0, 0, -1};
    bool gyroscope_ = false;
    std::map<int, Pad> pads_;
    std::map<std::string, float> heldAxes_;
    bool lookSet_ = false;
    float lookPitch_ = 0;
    float lookHeading_ = 0;
};

}  // namespace hw
