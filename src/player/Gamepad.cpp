/*
 * Runs a capture dialogue as a routine over input that Update samples every frame. Update keeps
 * the last key seen held in actualbtn and whether it is still down in pressed; the steps read both
 * and advance step_ when a new input has been let go. Done then copies the result to the settings
 * and notifies the menu. A second routine, started in Start, watches for gamepads independently of
 * the dialogue.
 */
#include "player/Gamepad.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ResolveContext.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Image.h"
#include "platform/render/TextLabel.h"
#include "progression/Settings.h"

namespace ward {

namespace {
constexpr const char* kVertical = "Vertical";
constexpr const char* kHorizontal = "Horizontal";

// Gives null when the child or its component is missing, so a page without a label or picture
// still works; users of the result must check it.
template <class T>
T* ChildComponent(hw::Transform& parent, const char* name) {
    hw::Transform* child = parent.Find(name);
    return child ? child->gameObject().GetComponent<T>() : nullptr;
}

// The menu is reached by its registered name, so the player folder needs none of its code.
void TellMenuAbove(hw::GameObject& object) {
    const hw::TypeInfo* menuType = hw::TypeRegistry::Instance().Find("MainMenu");
    if (!menuType) return;
    // The search begins at the parent and ends at the nearest ancestor that carries the menu, so
    // menus further up are not told.
    for (hw::Transform* t = object.transform().parent(); t; t = t->parent()) {
        hw::Component* menu = menuType->FindOn(t->gameObject());
        if (!menu) continue;
        const hw::OperationInfo* op = menu->typeInfo()->FindOperation("GamepadMenu_Done");
        hw::ResolveContext ctx;
        ctx.world = &menu->world();
        ctx.self = &menu->gameObject();
        ctx.scene = &menu->gameObject().scene();
        std::string error;
        // A missing operation leaves error empty, which is why the message tells the two failures
        // apart.
        if (!op || !op->invoke(*menu, nullptr, ctx, error))
            hw::Log::Diag("MainMenu.GamepadMenu_Done: " + (op ? error : "no such operation"));
        return;
    }
}
}  // namespace

void Gamepad::Start() {
    StartRoutine(CheckForControllers());
    tex = ChildComponent<hw::TextLabel>(transform(), "Description");
    actImage = ChildComponent<hw::Image>(transform(), "GamepadImage");
    // GamepadConfig waits for this flag, since StartConfig may be called before the label and
    // picture have been looked up.
    _init = true;
}

void Gamepad::Update() {
    // Ascending codes: of several held keys the highest one wins.
    for (hw::KeyCode key : hw::Input::allKeyCodes())
        if (hw::Input::GetKey(key)) actualbtn = key;
    // actualbtn keeps its value after the key is let go, so a changed actualbtn with pressed false
    // means a full press and release.
    pressed = hw::Input::GetKey(actualbtn);
    axis = hw::Input::GetAxisRaw(kVertical) + hw::Input::GetAxisRaw(kHorizontal);
}

// Logs changes of state, not every poll; a gamepad that is swapped between two polls goes
// unnoticed.
hw::Routine Gamepad::CheckForControllers() {
    for (;;) {
        const bool any = !hw::Input::GetJoystickNames().empty();
        if (!connected && any) {
            connected = true;
            hw::Log::Info("Connected");
        } else if (connected && !any) {
            connected = false;
            hw::Log::Info("Disconnected");
        }
        co_await hw::Wait(1.0);
    }
}

void Gamepad::StartConfig() {
    // Two dialogues running at once would both advance step_ and write the same fields.
    StopRoutine(_ConfigRoutine);
    _ConfigRoutine = StartRoutine(GamepadConfig());
}

// A null picture leaves the one already shown.
void Gamepad::Prompt(const char* text, const std::shared_ptr<hw::Sprite>& picture) {
    if (tex) tex->text = text;
    if (actImage && picture) actImage->sprite = picture;
}

// The comparison is with the last capture alone, so one key cannot answer two prompts in a row.
bool Gamepad::NewReleasedKey() {
    if (actualbtn == lastbtn || pressed) return false;
    pressed = true;
    lastbtn = actualbtn;
    return true;
}

void Gamepad::CaptureUpAxis() {
    const float vertical = hw::Input::GetAxisRaw(kVertical);
    const float horizontal = hw::Input::GetAxisRaw(kHorizontal);
    // Later matches win; up is "Vertical" positive or "Horizontal" negative uninverted.
    if (vertical >= deadZone) yAxis = kVertical, invertYAxis = false;
    if (vertical <= -deadZone) yAxis = kVertical, invertYAxis = true;
    if (horizontal >= deadZone) yAxis = kHorizontal, invertYAxis = true;
    if (horizontal <= -deadZone) yAxis = kHorizontal, invertYAxis = false;
}

void Gamepad::CaptureLeftAxis() {
    const float vertical = hw::Input::GetAxisRaw(kVertical);
    const float horizontal = hw::Input::GetAxisRaw(kHorizontal);
    // Left and right must come from the axis that up did not take, or one stick direction would
    // drive both.
    if (yAxis == kHorizontal) {
        if (vertical >= deadZone) xAxis = kVertical, invertXAxis = false;
        if (vertical <= -deadZone) xAxis = kVertical, invertXAxis = true;
    } else {
        if (horizontal >= deadZone) xAxis = kHorizontal, invertXAxis = true;
        // With up on "Vertical", a left push reading -0.8 picks "Horizontal" uninverted, so left
        // stays negative, as ControllerMovement expects.
        if (horizontal <= -deadZone) xAxis = kHorizontal, invertXAxis = false;
    }
}

void Gamepad::StepUp() {
    CaptureUpAxis();
    const bool atRest = -deadZone <= axis && axis <= deadZone;
    // The axis is noted while the stick is pushed, but the step ends once it is back inside the
    // dead zone. Otherwise the push for up could still be read in the next step.
    if (!yAxis.empty() && atRest) {
        // Also keeps the button branch below from running in the same frame and advancing twice.
        pressed = true;
        useAxis = true;
        lastbtn = actualbtn;
        step_ = 2;
        Prompt("press left", img2);
    }
    if (actualbtn != lastbtn && !pressed) {
        pressed = true;
        ++step_;
        useAxis = false;
        btnUp = lastbtn = actualbtn;
        Prompt("press left", img2);
    }
}

void Gamepad::StepLeft() {
    CaptureLeftAxis();
    const bool atRest = -deadZone <= axis && axis <= deadZone;
    // useAxis was settled by the up step, so a stick is followed by a stick and a button by a
    // button.
    if (!xAxis.empty() && atRest && useAxis) {
        pressed = true;
        lastbtn = actualbtn;
        step_ = 5;  // a stick has no separate down and right
        Prompt("press action button", img5);
    }
    if (actualbtn != lastbtn && !pressed && !useAxis) {
        pressed = true;
        step_ = 3;
        btnLeft = lastbtn = actualbtn;
        Prompt("press down", img3);
    }
}

hw::Routine Gamepad::GamepadConfig() {
    while (!_init) co_await hw::NextFrame();
    Prompt("press up", img1);
    step_ = 1;
    // With both equal, a key let go before this run is not taken as the answer to the first
    // prompt.
    actualbtn = lastbtn = hw::KeyCode::None;
    pressed = true;
    xAxis.clear();
    yAxis.clear();
    while (step_ == 1) {
        StepUp();
        co_await hw::NextFrame();
    }
    while (step_ == 2) {
        StepLeft();
        co_await hw::NextFrame();
    }
    // One row for each of steps 3 to 6: the member that receives the key, then the prompt for the
    // step after it. The rows must stay in step order, because the row index is the step minus 3.
    struct ButtonStep {
        hw::KeyCode Gamepad::*button;
        const char* nextPrompt;
        std::shared_ptr<hw::Sprite> Gamepad::*nextPicture;
    };
    static constexpr ButtonStep kButtons[] = {
        {&Gamepad::btnDown, "press right", &Gamepad::img4},
        {&Gamepad::btnRight, "press action button", &Gamepad::img5},
        {&Gamepad::btnFire, "press run button", &Gamepad::img6},
        {&Gamepad::btnJump, "", nullptr},
    };
    for (int s = 3; s <= 6; ++s) {
        const ButtonStep& b = kButtons[s - 3];
        // After a stick, step_ is already 5, so the passes for 3 and 4 fall straight through and
        // the down and right buttons keep their values.
        while (step_ == s) {
            if (NewReleasedKey()) {
                this->*b.button = actualbtn;
                step_ = s + 1;
                // The last row has no picture, which marks the end of the prompts and clears the
                // text.
                if (b.nextPicture)
                    Prompt(b.nextPrompt, this->*b.nextPicture);
                else if (tex)
                    tex->text.clear();
            }
            co_await hw::NextFrame();
        }
    }
    Done();
    co_await hw::NextFrame();
}

// Without a settings object the mapping is not stored, but the menu is still told.
void Gamepad::Done() {
    if (hw::GameObject* go = hw::GameObject::Find("Settings")) {
        if (Settings* s = go->GetComponent<Settings>()) {
            s->xAxis = xAxis;
            s->yAxis = yAxis;
            s->xAxisInv = invertXAxis;
            s->yAxisInv = invertYAxis;
            s->btnFire1 = btnFire;
            // ControllerMovement reads btnFire2 as its run button, so the key from the run prompt
            // belongs here.
            s->btnFire2 = btnJump;
            s->btnUp = btnUp;
            s->btnLeft = btnLeft;
            s->btnDown = btnDown;
            s->btnRight = btnRight;
        }
    }
    TellMenuAbove(gameObject());
}

HW_REGISTER_COMPONENT(Gamepad) {
    t.Field("deadZone", &Gamepad::deadZone);
    t.Field("img1", &Gamepad::img1);
    t.Field("img2", &Gamepad::img2);
    t.Field("img3", &Gamepad::img3);
    t.Field("img4", &Gamepad::img4);
    t.Field("img5", &Gamepad::img5);
    t.Field("img6", &Gamepad::img6);
    t.Operation("StartConfig", &Gamepad::StartConfig);
    t.Operation("Done", &Gamepad::Done);
}

}  // namespace ward
