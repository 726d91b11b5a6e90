/*
 * Turns SDL's events into calls on an InputFeed and reports window matters back to the caller.
 * Pump drains the queue, translating keys, mouse, fingers and controllers into the game's
 * numbering and into pixels with y pointing up, and then reads the motion sensors. Between calls
 * the object remembers open pads by SDL instance id, fingers by SDL finger id, the mouse button
 * state and the captured view angles. The virtual gamepad and Push functions feed made-up input
 * into SDL itself, so it reaches the game through the same translation at a later Pump.
 */
#include "platform/input/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/input/InputFeed.h"

namespace hw {

namespace {

// The constructor and destructor must use the same mask, because SDL counts how often each
// subsystem was started and stops it when the count returns to zero.
constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

// Gives the game's code for an SDL key, or nothing for a key the game has no code for, in which
// case Pump sends no key event.
std::optional<KeyCode> KeyOf(SDL_Keycode k) {
    // Keys that type a character carry its code in both enumerations.
    if ((k >= SDLK_SPACE && k <= SDLK_z) || k == SDLK_BACKSPACE || k == SDLK_TAB ||
        k == SDLK_RETURN || k == SDLK_ESCAPE || k == SDLK_DELETE) {
        // SDLK_q and KeyCode::Q are both 113, so the cast is the whole translation here.
        const auto code = static_cast<KeyCode>(k);
        // The range also holds characters with no KeyCode, such as '!' at 33, and those are
        // dropped by name. The string_view makes this compare the text; two plain char pointers
        // would compare addresses.
        if (KeyCodes::Name(code) != std::string_view("None")) return code;
        return std::nullopt;
    }
    // SDL numbers these keys from their scancodes with a high bit set, far from the KeyCode
    // values, so each needs its own case.
    switch (k) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_PAUSE:
            return KeyCode::Pause;
        case SDLK_CAPSLOCK:
            return KeyCode::CapsLock;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_KP_PERIOD:
            return KeyCode::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return KeyCode::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return KeyCode::KeypadMultiply;
        case SDLK_KP_MINUS:
            return KeyCode::KeypadMinus;
        case SDLK_KP_PLUS:
            return KeyCode::KeypadPlus;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        default:
            break;
    }
    // F1 to F12 run without gaps in both enumerations, so the offset carries over: F5 is 282 + 4 =
    // 286.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(int(KeyCode::F1) + static_cast<int>(k - SDLK_F1));
    // Keypad 3 becomes 257 + 2 = 259. Zero is handled apart because SDL places it after 9, while
    // Keypad0 comes before Keypad1.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(int(KeyCode::Keypad1) + static_cast<int>(k - SDLK_KP_1));
    if (k == SDLK_KP_0) return KeyCode::Keypad0;
    return std::nullopt;
}

// Mouse buttons as the game numbers them: left, right, middle, then the side buttons.
int MouseButtonOf(Uint8 b) {
    // SDL counts left, middle, right from 1, so subtracting one would swap the right and middle
    // buttons.
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        case SDL_BUTTON_X1:
            return 3;
        case SDL_BUTTON_X2:
            return 4;
        default:
            // Pump sends nothing to the feed for -1.
            return -1;
    }
}

// Controller buttons in the numbering of the usual desktop pad layout: A B X Y, the
// shoulders, Back, Start, the stick clicks, Guide, then the four D-pad directions.
int PadButtonOf(Uint8 b) {
    // SDL's own order differs: it has Back, Guide and Start at 4 to 6 and the shoulders at 9 and
    // 10, so its value cannot be passed through.
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return 0;
        case SDL_CONTROLLER_BUTTON_B:
            return 1;
        case SDL_CONTROLLER_BUTTON_X:
            return 2;
        case SDL_CONTROLLER_BUTTON_Y:
            return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return 5;
        case SDL_CONTROLLER_BUTTON_BACK:
            return 6;
        case SDL_CONTROLLER_BUTTON_START:
            return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return 9;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return 10;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return 11;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return 12;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return 13;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return 14;
        case SDL_CONTROLLER_BUTTON_MISC1:
            return 15;
        default:
            // The four paddles become 16 to 19, the last numbers below kGamepadButtons. Other
            // buttons, such as a touchpad click, give -1 and are dropped.
            return b >= SDL_CONTROLLER_BUTTON_PADDLE1 && b <= SDL_CONTROLLER_BUTTON_PADDLE4
                       ? 16 + (b - SDL_CONTROLLER_BUTTON_PADDLE1)
                       : -1;
    }
}

// Axes: 0, 1 the left stick, 2, 3 the right stick (up positive), 4, 5 the triggers (0..1).
void PadAxis(InputFeed& feed, int slot, Uint8 axis, Sint16 raw) {
    // The raw range is lopsided: -32768 / 32767 is slightly below -1, and the clamp brings it back
    // to -1.
    const float v = std::clamp(raw / 32767.0f, -1.0f, 1.0f);
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            feed.GamepadAxis(slot, 0, v);
            break;
        case SDL_CONTROLLER_AXIS_LEFTY:
            // SDL reports a stick pushed up as negative, so the sign is turned: raw -32768 becomes
            // 1.
            feed.GamepadAxis(slot, 1, -v);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            feed.GamepadAxis(slot, 2, v);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            feed.GamepadAxis(slot, 3, -v);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // Keeps the trigger in 0 to 1 even if the raw value is negative, as an axis value set
            // on a virtual pad can be.
            feed.GamepadAxis(slot, 4, std::max(0.0f, v));
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            feed.GamepadAxis(slot, 5, std::max(0.0f, v));
            break;
        default:
            break;
    }
}

// SDL_JoystickFromInstanceID finds opened joysticks only, so an attached virtual pad turns up here
// after Pump has opened it through OpenPad. Until then the result is null and the setters below do
// nothing. With several open pads the first one is used.
SDL_Joystick* VirtualJoystick() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickIsVirtual(i))
            if (SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
                return j;
    return nullptr;
}
}  // namespace

SdlInput::SdlInput() {
    // A failure is logged and leaves both sensor pointers unset, which ReadAccelerometer accepts.
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Log::Diag(std::string("input: SDL devices unavailable: ") + SDL_GetError());
        return;
    }
    // SDL then also sends mouse events made from touches, marked with SDL_TOUCH_MOUSEID. Pump
    // skips those, as the finger events already report the touch.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        const SDL_SensorType type = SDL_SensorGetDeviceType(i);
        // Takes the first sensor of each kind that opens; after a failed open the pointer is still
        // null, so the next one of that kind is tried.
        if (type == SDL_SENSOR_ACCEL && !accelerometer_) accelerometer_ = SDL_SensorOpen(i);
        if (type == SDL_SENSOR_GYRO && !gyroscope_) gyroscope_ = SDL_SensorOpen(i);
    }
}

// Handles are closed before the subsystems that own them are shut down.
SdlInput::~SdlInput() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    if (accelerometer_) SDL_SensorClose(static_cast<SDL_Sensor*>(accelerometer_));
    if (gyroscope_) SDL_SensorClose(static_cast<SDL_Sensor*>(gyroscope_));
    SDL_QuitSubSystem(kSubsystems);
}

void SdlInput::OpenPad(int deviceIndex, InputFeed& feed) {
    // Joysticks that SDL has no controller mapping for are ignored.
    if (!SDL_IsGameController(deviceIndex)) return;
    // The device index shifts as devices come and go, while the instance id stays with the pad and
    // is what its later events carry, so pads_ is keyed by it.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (pads_.count(id)) return;  // reported again after start-up
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Diag(std::string("input: controller cannot be opened: ") + SDL_GetError());
        return;
    }
    // With slots 0 and 2 taken, the next pad gets 1.
    int slot = 0;  // the lowest free one, so a re-plugged pad gets its number back
    while (std::any_of(pads_.begin(), pads_.end(),
                       [&](const auto& p) { return p.second.slot == slot; }))
        ++slot;
    // Stored after the search for a slot, so that the new entry does not take part in it.
    pads_[id] = {c, slot};
    // SDL may have no name for the controller and return null, hence the fallback in the two uses
    // below.
    const char* name = SDL_GameControllerName(c);
    feed.ConnectGamepad(slot, name ? name : "Gamepad");
    Log::Diag(std::string("input: controller connected: ") + (name ? name : "Gamepad"));
}

void SdlInput::ClosePad(int32_t instanceId, InputFeed& feed) {
    auto it = pads_.find(instanceId);
    // A removal can concern a joystick that OpenPad passed over or failed to open.
    if (it == pads_.end()) return;
    // The slot and the handle are read through the iterator, so erasing the entry has to come
    // last.
    feed.DisconnectGamepad(it->second.slot);
    SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second.controller));
    pads_.erase(it);
}

// SDL's finger ids can be any 64-bit value, so each new finger gets the next small number and
// keeps it until lifted. Numbers are not reused while some finger is still down: with 0 and 1
// down, lifting 0 and touching again gives 2.
int SdlInput::FingerSlot(int64_t sdlFinger) {
    auto it = fingers_.find(sdlFinger);
    if (it != fingers_.end()) return it->second;
    return fingers_[sdlFinger] = nextFinger_++;
}

void SdlInput::ReadAccelerometer(InputFeed& feed) {
    // Only a device that has one says so; otherwise a script's word stands.
    if (gyroscope_) feed.SetGyroscope(true);
    if (!accelerometer_) return;
    // A device lying flat reads about 0, 0, 9.80665 here, which goes to the feed as 0, 0, -1.
    float a[3] = {0, 0, 0};
    // A failed read sends nothing, so the feed is not overwritten with zeros.
    if (SDL_SensorGetData(static_cast<SDL_Sensor*>(accelerometer_), a, 3) != 0) return;
    // SDL reports the push against gravity in m/s²; the game reads the pull, in g.
    feed.SetAcceleration(
        {-a[0] / SDL_STANDARD_GRAVITY, -a[1] / SDL_STANDARD_GRAVITY, -a[2] / SDL_STANDARD_GRAVITY});
}

// The caller hands over the current view angles because Pump adds relative mouse motion to them;
// with stale angles the view would jump at the first movement.
void SdlInput::SetCaptured(bool captured, float pitch, float heading) {
    captured_ = captured;
    pitch_ = pitch;
    heading_ = heading;
}

// Empties SDL's queue into the feed and returns what concerns the window as flags. A flag does not
// keep count or order, so a window minimized and restored between two calls has both set.
SdlInput::WindowEvents SdlInput::Pump(InputFeed& feed, const Screen& screen) {
    WindowEvents w;
    // Mouse events come in window units, which can differ from pixels on high-density displays.
    // The max avoids dividing by zero when the window has no size.
    const float sx = static_cast<float>(screen.pixelWidth) / std::max(1, screen.windowWidth);
    const float sy = static_cast<float>(screen.pixelHeight) / std::max(1, screen.windowHeight);
    // Scales and turns y upwards. With a 1280 by 720 window drawn at 2560 by 1440, the mouse at
    // 100, 20 becomes 200, 1400.
    auto pixels = [&](int x, int y) { return Vector2{x * sx, (screen.windowHeight - y) * sy}; };
    const Vector2 centre{screen.pixelWidth * 0.5f, screen.pixelHeight * 0.5f};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                w.quit = true;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        w.quit = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        w.resized = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        w.minimized = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        w.restored = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        w.focusLost = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        w.focusGained = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                const SDL_Keycode k = e.key.keysym.sym;
                // Window shortcuts act on the first press, not on repeats, so holding F11 does not
                // keep toggling. The key still goes on to the feed below.
                if (down && !e.key.repeat) {
                    if (k == SDLK_F11 || (k == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))
                        w.toggleFullScreen = true;
                    if (k == SDLK_F1) w.toggleCapture = true;
                    if (k == SDLK_ESCAPE) w.escape = true;
                }
                // A held key counts as one press for the feed. Repeated characters still arrive,
                // as text events.
                if (e.key.repeat) break;
                if (auto code = KeyOf(k)) feed.Key(*code, down);
                break;
            }
            case SDL_TEXTINPUT:
                // Text comes separately from keys because it depends on layout and modifiers. It
                // is UTF-8, so one character may take several bytes.
                feed.Text(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // While captured, the relative motion turns the view and the pointer stays at the
                // centre of the screen.
                if (captured_) {
                    // Adding 360 before fmod keeps a small turn to the left from going negative:
                    // 0.5 - 1 + 360 gives 359.5.
                    heading_ =
                        std::fmod(heading_ + e.motion.xrel * kLookDegreesPerPixel + 360.0f, 360.0f);
                    // SDL's yrel is positive when the mouse moves down, so pitch grows downwards.
                    // The limit of 89 stops the view short of straight up or down.
                    pitch_ =
                        std::clamp(pitch_ + e.motion.yrel * kLookDegreesPerPixel, -89.0f, 89.0f);
                    feed.Look(pitch_, heading_);
                    feed.PointerMove(centre);
                    if (mouseDown_) feed.TouchMove(kMouseFinger, centre);
                } else {
                    lastMouse_ = pixels(e.motion.x, e.motion.y);
                    feed.PointerMove(lastMouse_);
                    // A held left button also acts as a finger, so the drag is reported as touch
                    // movement too.
                    if (mouseDown_) feed.TouchMove(kMouseFinger, lastMouse_);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                const int b = MouseButtonOf(e.button.button);
                // Set before the tests below, so the caller hears of a click even when it is
                // swallowed or its button has no number.
                if (down) w.clicked = true;
                // Only presses are swallowed. Releases go through, so a button already held when
                // swallowing began does not stay down in the feed.
                if (b < 0 || (down && swallowClicks_)) break;
                const Vector2 at = captured_ ? centre : pixels(e.button.x, e.button.y);
                // Moves the pointer first so that the button changes at the place of the click.
                feed.PointerMove(at);
                feed.PointerButton(b, down);
                // After a swallowed press mouseDown_ is still false, so its release does not end a
                // touch that never began.
                if (b == 0 && down != mouseDown_) {
                    mouseDown_ = down;
                    if (down)
                        feed.TouchDown(kMouseFinger, at);
                    else
                        feed.TouchUp(kMouseFinger);
                }
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives fingers as fractions of the window from the top left. On a 1920 by
                // 1080 screen, 0.25, 0.25 becomes 480, 810.
                const Vector2 at{e.tfinger.x * screen.pixelWidth,
                                 (1 - e.tfinger.y) * screen.pixelHeight};
                if (e.type == SDL_FINGERDOWN) {
                    w.clicked = true;
                    // A swallowed finger gets no slot, so its later motion and lift find no entry
                    // and are ignored as well.
                    if (swallowClicks_) break;
                    feed.TouchDown(FingerSlot(e.tfinger.fingerId), at);
                } else if (e.type == SDL_FINGERMOTION) {
                    if (fingers_.count(e.tfinger.fingerId))
                        feed.TouchMove(fingers_[e.tfinger.fingerId], at);
                } else if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
                    feed.TouchUp(it->second);
                    fingers_.erase(it);
                    // Once the last finger is up, numbering starts again at 0.
                    if (fingers_.empty()) nextFinger_ = 0;
                }
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // For this event, which is a device index; for the removal below it is an instance
                // id. The two must not be mixed up.
                OpenPad(e.cdevice.which, feed);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                ClosePad(e.cdevice.which, feed);
                break;
            case SDL_CONTROLLERAXISMOTION:
                // Looks up with find rather than [], which would add an empty entry for a pad that
                // was never opened.
                if (auto it = pads_.find(e.caxis.which); it != pads_.end())
                    PadAxis(feed, it->second.slot, e.caxis.axis, e.caxis.value);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (auto it = pads_.find(e.cbutton.which); it != pads_.end())
                    if (int b = PadButtonOf(e.cbutton.button); b >= 0)
                        feed.GamepadButton(it->second.slot, b, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default:
                break;
        }
    }
    // Sensors are polled rather than followed by event. SDL refreshes their readings while it
    // pumps events, so this comes after the loop.
    ReadAccelerometer(feed);
    return w;
}

// Waits until an event arrives or the time runs out. With a null pointer SDL leaves the event in
// the queue, where the next Pump finds it.
void SdlInput::WaitForEvents(int milliseconds) {
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

// Returns SDL's device index, or -1 on failure. The feed learns of the pad when Pump handles the
// resulting device event, so a Pump must come before the setters below have an effect.
int SdlInput::AttachVirtualGamepad(const std::string& name) {
    // A test window never has the focus, and SDL drops pad input of unfocused windows.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    // This type makes SDL treat the joystick as a game controller; otherwise OpenPad would pass it
    // over.
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name.c_str();
    return SDL_JoystickAttachVirtualEx(&desc);
}

void SdlInput::DetachVirtualGamepads() {
    // Runs from the end because detaching a device moves the indexes of those after it.
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
        if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
}

// Takes SDL's axis number and a raw 16-bit value, not the game's: PadAxis still scales it and
// turns the vertical axes.
void SdlInput::SetVirtualGamepadAxis(int axis, int16_t value) {
    if (SDL_Joystick* j = VirtualJoystick()) SDL_JoystickSetVirtualAxis(j, axis, value);
}

// The button is in SDL's order too: 9 is SDL's left shoulder, which the feed receives as button 4.
void SdlInput::SetVirtualGamepadButton(int button, bool down) {
    if (SDL_Joystick* j = VirtualJoystick())
        SDL_JoystickSetVirtualButton(j, button, down ? SDL_PRESSED : SDL_RELEASED);
}

// Expects SDL's key name, such as "Left Shift", not the KeyCode spelling "LeftShift". An unknown
// name gives SDLK_UNKNOWN, which KeyOf drops. No text event is pushed, so the key types no
// character.
void SdlInput::PushKey(const std::string& name, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = SDL_GetKeyFromName(name.c_str());
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    SDL_PushEvent(&e);
}

// phase is 0 for down, 1 for motion and anything else for up. x and y are fractions of the window
// from the top left, as SDL reports fingers.
void SdlInput::PushFinger(int64_t finger, float x, float y, int phase) {
    SDL_Event e{};
    e.type = phase == 0 ? SDL_FINGERDOWN : phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
    // SDL's own copy of a touch as a mouse event, which must not count twice.
    SDL_Event m{};
    if (phase == 1) {
        m.type = SDL_MOUSEMOTION;
        // This mark alone makes Pump skip the event, so no position needs to be filled in.
        m.motion.which = SDL_TOUCH_MOUSEID;
    } else {
        m.type = phase == 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        m.button.which = SDL_TOUCH_MOUSEID;
        m.button.button = SDL_BUTTON_LEFT;
    }
    SDL_PushEvent(&m);
}

void SdlInput::PushMouseButton(int button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    // The reverse of MouseButtonOf, indexed by the game's button number. The clamp keeps the index
    // inside the table, so 7 is sent as the last side button.
    const Uint8 sdlButtons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1,
                                SDL_BUTTON_X2};
    e.button.button = sdlButtons[std::clamp(button, 0, 4)];
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

// Both forms are needed: Pump reads x and y, in window units from the top left, when the mouse is
// free, and dx and dy when it is captured.
void SdlInput::PushMouseMotion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SDL_PushEvent(&e);
}

void SdlInput::PushWindowClose() {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    // Pump answers this with the same quit flag as SDL_QUIT.
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
}

}  // namespace hw
