#pragma once
#include <optional>

#include "platform/math/Vector2.h"

namespace hw {

class World;

// What the autoplay bot wants from the player in one frame, said as a person would mean it.
struct BotIntent {
    float pitch = 0;             // the view, degrees, positive looking down
    float heading = 0;           // relative to the head's own heading
    bool walk = false;           // forward, where the view heads
    bool lookDown = false;       // gaze walking: eyes on the floor just ahead (the running band)
    bool use = false;            // give the use command (once per press)
    std::optional<Vector2> tap;  // a click or tap on the screen, pixels from the lower left
    // The pointer moved there without a click: on the desktop the headset controller's ray
    // goes from the view through it.
    std::optional<Vector2> pointer;
    int key = 0;  // a key or gamepad button (its code) to press once, 0 for none
};

// Turns the bot's intent into the input of the level's input mode, written to the same
// devices a person's hands reach (keys, the pointer, fingers, the gamepad, the headset's
// controller) so that the game reads it as it reads theirs:
//   0 developer  W and the use key, mouse look
//   1 touch      the on-screen stick and hand button, fingers on the screen
//   2 gaze VR    looking down walks (into the running band first, then the walking band),
//                dwelling on a thing uses it
//   3 VR + tap   as gaze, a tap on the screen uses
//   4 gamepad    the mapped forward axis and use button of a connected pad
//   5 headset    a finger resting on the touchpad walks, the trigger uses; the controller
//                points where the pointer is
class BotControls {
public:
    explicit BotControls(World& world) : world_(world) {}

    // The mode of the level now running (the interaction controller's InputMode).
    void SetMode(int inputMode);
    int mode() const { return mode_; }
    // Called once a frame, before the frame's input snapshot.
    void Drive(const BotIntent& intent);
    // Lets go of everything (a new scene starts with hands off).
    void Release();
    // A walk that stopped under the bot (the gaze rested on something, which stops a gaze
    // walk until the next look through the running band) is started again.
    void RestartWalk() { gazeKicked_ = false; }

    static Vector2 ScreenCentre();

    static constexpr float kGazeWalkPitch = 25;   // inside the walking band 15..35
    static constexpr float kGazeKickPitch = 45;   // the running band, which starts a walk
    static constexpr float kGazeFloorPitch = 62;  // the running band, close to the feet

private:
    float GazePitch(const BotIntent& intent);
    void Walk(bool on);
    void Use(bool on);
    void Tap(std::optional<Vector2> at);
    void PressKey(int code);
    void PressForward();
    void Button(int keyCode, bool down);

    World& world_;
    int mode_ = 0;
    bool walking_ = false;
    bool gazeKicked_ = false;
    bool using_ = false;
    bool tapping_ = false;
    int keyHeld_ = 0;
    int pad_ = -1;
    int walkButton_ = 0;  // the key code the walk holds, 0 for none
    int walkPadAxis_ = -1;
    int useButton_ = 0;
};

}  // namespace hw
