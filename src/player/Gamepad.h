#pragma once
#include <array>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Sprite.h"

namespace hw {
class Image;
class TextLabel;
}  // namespace hw

namespace ward {

// The main menu's gamepad page: teaches the game the player's gamepad one prompt at a
// time (a stick as two axes, or four direction buttons, then action and run) and writes
// the mapping into the settings. Also says when a gamepad comes and goes.
class Gamepad : public hw::Behaviour {
public:
    std::string xAxis;  // empty: not captured
    std::string yAxis;
    hw::KeyCode btnUp = hw::KeyCode::None;
    hw::KeyCode btnDown = hw::KeyCode::None;
    hw::KeyCode btnLeft = hw::KeyCode::None;
    hw::KeyCode btnRight = hw::KeyCode::None;
    hw::KeyCode btnFire = hw::KeyCode::None;
    hw::KeyCode btnJump = hw::KeyCode::None;
    hw::KeyCode actualbtn = hw::KeyCode::None;
    hw::KeyCode lastbtn = hw::KeyCode::None;
    bool invertYAxis = false;
    bool invertXAxis = false;
    float deadZone = 0.1f;
    bool pressed = false;
    bool useAxis = false;
    float axis = 0;
    // The pictures of the six prompts, in prompt order.
    std::shared_ptr<hw::Sprite> img1, img2, img3, img4, img5, img6;
    bool connected = false;

    void Start() override;
    void Update() override;

    void StartConfig();
    void Done();

    // The prompt step: 1 up, 2 left, 3 down, 4 right, 5 action, 6 run, 7 done.
    int step() const { return step_; }

private:
    hw::Routine CheckForControllers();
    hw::Routine GamepadConfig();
    void Prompt(const char* text, const std::shared_ptr<hw::Sprite>& picture);
    // A key other than the last captured one has just been let go; marks it captured.
    bool NewReleasedKey();
    void CaptureUpAxis();
    void CaptureLeftAxis();
    void StepUp();
    void StepLeft();

    hw::Ref<hw::TextLabel> tex;
    hw::Ref<hw::Image> actImage;
    hw::RoutineHandle _ConfigRoutine;
    bool _init = false;
    int step_ = 0;
};

}  // namespace ward
