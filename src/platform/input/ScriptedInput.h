#pragma once
#include <string>
#include <vector>

namespace hw {

class World;

// The scripted input back end: the run-script words that feed the input module. Each
// writes to the feed, so it counts in the frame whose start runs the script line.
//   key NAME down|up          key codes by name ("E", "Space", "JoystickButton0")
//   axis NAME VALUE           holds a named axis at VALUE (−1..1) until changed
//   pointer down X Y | pointer up | pointer move X Y    primary pointer, pixels
//   look PITCH HEADING        the view's pitch and heading, degrees
//   gamepad connect|disconnect NAME       a gamepad comes or goes
//   gamepad axis NAME AXIS VALUE          a stick axis of that pad (−1..1, right/up positive)
//   gamepad button NAME N down|up         its button N (JoystickButtonN)
//   touch down ID X Y | touch move ID X Y | touch up ID    one finger of several, pixels
//   accelerometer X Y Z       the device's acceleration in g (lying flat: 0 0 -1)
//   gyroscope present|absent  whether the device has a gyroscope
struct ScriptedInput {
    static std::string Key(World& world, const std::vector<std::string>& args);
    static std::string Axis(World& world, const std::vector<std::string>& args);
    static std::string Pointer(World& world, const std::vector<std::string>& args);
    static std::string Look(World& world, const std::vector<std::string>& args);
    static std::string Gamepad(World& world, const std::vector<std::string>& args);
    static std::string Touch(World& world, const std::vector<std::string>& args);
    static std::string Accelerometer(World& world, const std::vector<std::string>& args);
    static std::string Gyroscope(World& world, const std::vector<std::string>& args);
};

}  // namespace hw
