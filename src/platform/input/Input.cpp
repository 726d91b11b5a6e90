/*
 * Answers static input queries from whichever World is current at the moment of the call. Key,
 * pointer, touch and sensor queries read the snapshot of that World's InputSystem through Now(),
 * and named axes go through AxisOf(). Nothing is cached here, so answers change when
 * InputSystem::BeginFrame runs or another World becomes current.
 */
#include "platform/input/Input.h"

#include "platform/core/World.h"
#include "platform/input/InputSystem.h"

namespace hw {

namespace {
// With no World or no input module this refers to a default snapshot: no keys, no touches,
// acceleration (0, 0, -1). Otherwise it refers to the live snapshot, which BeginFrame overwrites
// in place, so the getters copy values out of it.
const InputSnapshot& Now() {
    static const InputSnapshot idle;
    World* w = World::Current();
    InputSystem* in = w ? w->FindModule<InputSystem>() : nullptr;
    return in ? in->snapshot() : idle;
}

float AxisOf(std::string_view name, bool raw) {
    World* w = World::Current();
    InputSystem* in = w ? w->FindModule<InputSystem>() : nullptr;
    return in ? in->Axis(name, raw) : 0.0f;
}

bool ValidButton(int button) {
    return button >= 0 && button < kMouseButtons;
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    return Now().Held(key);
}
bool Input::GetKeyDown(KeyCode key) {
    return Now().WentDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    return Now().WentUp(key);
}
bool Input::anyKey() {
    return Now().held.any();
}
bool Input::anyKeyDown() {
    return Now().wentDown.any();
}

float Input::GetAxis(std::string_view name) {
    return AxisOf(name, false);
}
float Input::GetAxisRaw(std::string_view name) {
    return AxisOf(name, true);
}

bool Input::GetMouseButton(int button) {
    return ValidButton(button) && Now().Held(KeyCodes::Mouse(button));
}
bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && Now().WentDown(KeyCodes::Mouse(button));
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && Now().WentUp(KeyCodes::Mouse(button));
}

Vector3 Input::mousePosition() {
    Vector2 p = Now().pointer;
    return {p.x, p.y, 0};
}

Vector3 Input::mouseDelta() {
    Vector2 d = Now().pointerDelta;
    return {d.x, d.y, 0};
}

int Input::touchCount() {
    return static_cast<int>(Now().touches.size());
}

// The index is a place in this frame's list, not a finger id. With two touches, 0 and 1 are valid,
// while 2 or -1 logs a line and gives a default Touch.
Touch Input::GetTouch(int index) {
    const auto& touches = Now().touches;
    if (index < 0 || static_cast<size_t>(index) >= touches.size()) {
        Log::Diag("Input::GetTouch(" + std::to_string(index) + ") with " +
                  std::to_string(touches.size()) + " touches");
        return {};
    }
    return touches[static_cast<size_t>(index)];
}

Vector3 Input::acceleration() {
    return Now().acceleration;
}
bool Input::gyroSupported() {
    return Now().gyroscope;
}
std::vector<std::string> Input::GetJoystickNames() {
    return Now().gamepads;
}
std::string Input::inputString() {
    return Now().typed;
}

bool Input::hasLook() {
    return Now().lookSet;
}
float Input::lookPitch() {
    return Now().lookPitch;
}
float Input::lookHeading() {
    return Now().lookHeading;
}

}  // namespace hw
