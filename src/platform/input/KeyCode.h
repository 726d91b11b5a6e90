/*
 * Numbers the keyboard keys, mouse buttons and gamepad buttons in one integer space and pairs each
 * number with its name. HW_KEY_CODES is the single list: it expands once into the KeyCode
 * enumerators and once into the EnumNames<KeyCode> table, so a key added there gains its value and
 * its name together. KeyCodes holds the lookups that the script reader and the SDL back end share,
 * and makes button codes by adding a button number to the first code of its block.
 */
#pragma once
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace hw {

// clang-format off
// Keyboard keys first (by character code where one exists), then mouse buttons, then
// gamepad buttons, so that a gamepad button compares higher than any keyboard key.
#define HW_KEY_CODES(HW_KEY_)                                                                     \
    HW_KEY_(None, 0) HW_KEY_(Backspace, 8) HW_KEY_(Tab, 9) HW_KEY_(Return, 13)                    \
    HW_KEY_(Pause, 19) HW_KEY_(Escape, 27) HW_KEY_(Space, 32) HW_KEY_(Quote, 39)                  \
    HW_KEY_(Comma, 44) HW_KEY_(Minus, 45) HW_KEY_(Period, 46) HW_KEY_(Slash, 47)                  \
    HW_KEY_(Alpha0, 48) HW_KEY_(Alpha1, 49) HW_KEY_(Alpha2, 50) HW_KEY_(Alpha3, 51)               \
    HW_KEY_(Alpha4, 52) HW_KEY_(Alpha5, 53) HW_KEY_(Alpha6, 54) HW_KEY_(Alpha7, 55)               \
    HW_KEY_(Alpha8, 56) HW_KEY_(Alpha9, 57) HW_KEY_(Semicolon, 59) HW_KEY_(Equals, 61)            \
    HW_KEY_(LeftBracket, 91) HW_KEY_(Backslash, 92) HW_KEY_(RightBracket, 93)                     \
    HW_KEY_(BackQuote, 96) HW_KEY_(A, 97) HW_KEY_(B, 98) HW_KEY_(C, 99) HW_KEY_(D, 100)           \
    HW_KEY_(E, 101) HW_KEY_(F, 102) HW_KEY_(G, 103) HW_KEY_(H, 104) HW_KEY_(I, 105)               \
    HW_KEY_(J, 106) HW_KEY_(K, 107) HW_KEY_(L, 108) HW_KEY_(M, 109) HW_KEY_(N, 110)               \
    HW_KEY_(O, 111) HW_KEY_(P, 112) HW_KEY_(Q, 113) HW_KEY_(R, 114) HW_KEY_(S, 115)               \
    HW_KEY_(T, 116) HW_KEY_(U, 117) HW_KEY_(V, 118) HW_KEY_(W, 119) HW_KEY_(X, 120)               \
    HW_KEY_(Y, 121) HW_KEY_(Z, 122) HW_KEY_(Delete, 127) HW_KEY_(Keypad0, 256)                    \
    HW_KEY_(Keypad1, 257) HW_KEY_(Keypad2, 258) HW_KEY_(Keypad3, 259) HW_KEY_(Keypad4, 260)       \
    HW_KEY_(Keypad5, 261) HW_KEY_(Keypad6, 262) HW_KEY_(Keypad7, 263) HW_KEY_(Keypad8, 264)       \
    HW_KEY_(Keypad9, 265) HW_KEY_(KeypadPeriod, 266) HW_KEY_(KeypadDivide, 267)                   \
    HW_KEY_(KeypadMultiply, 268) HW_KEY_(KeypadMinus, 269) HW_KEY_(KeypadPlus, 270)               \
    HW_KEY_(KeypadEnter, 271) HW_KEY_(UpArrow, 273) HW_KEY_(DownArrow, 274)                       \
    HW_KEY_(RightArrow, 275) HW_KEY_(LeftArrow, 276) HW_KEY_(Insert, 277) HW_KEY_(Home, 278)      \
    HW_KEY_(End, 279) HW_KEY_(PageUp, 280) HW_KEY_(PageDown, 281) HW_KEY_(F1, 282)                \
    HW_KEY_(F2, 283) HW_KEY_(F3, 284) HW_KEY_(F4, 285) HW_KEY_(F5, 286) HW_KEY_(F6, 287)          \
    HW_KEY_(F7, 288) HW_KEY_(F8, 289) HW_KEY_(F9, 290) HW_KEY_(F10, 291) HW_KEY_(F11, 292)        \
    HW_KEY_(F12, 293) HW_KEY_(CapsLock, 301) HW_KEY_(RightShift, 303) HW_KEY_(LeftShift, 304)     \
    HW_KEY_(RightControl, 305) HW_KEY_(LeftControl, 306) HW_KEY_(RightAlt, 307)                   \
    HW_KEY_(LeftAlt, 308) HW_KEY_(Mouse0, 323) HW_KEY_(Mouse1, 324) HW_KEY_(Mouse2, 325)          \
    HW_KEY_(Mouse3, 326) HW_KEY_(Mouse4, 327) HW_KEY_(Mouse5, 328) HW_KEY_(Mouse6, 329)           \
    HW_KEY_(JoystickButton0, 330) HW_KEY_(JoystickButton1, 331) HW_KEY_(JoystickButton2, 332)     \
    HW_KEY_(JoystickButton3, 333) HW_KEY_(JoystickButton4, 334) HW_KEY_(JoystickButton5, 335)     \
    HW_KEY_(JoystickButton6, 336) HW_KEY_(JoystickButton7, 337) HW_KEY_(JoystickButton8, 338)     \
    HW_KEY_(JoystickButton9, 339) HW_KEY_(JoystickButton10, 340) HW_KEY_(JoystickButton11, 341)   \
    HW_KEY_(JoystickButton12, 342) HW_KEY_(JoystickButton13, 343) HW_KEY_(JoystickButton14, 344)  \
    HW_KEY_(JoystickButton15, 345) HW_KEY_(JoystickButton16, 346) HW_KEY_(JoystickButton17, 347)  \
    HW_KEY_(JoystickButton18, 348) HW_KEY_(JoystickButton19, 349)
// clang-format on

enum class KeyCode : int {
// Each entry becomes one enumerator, so HW_KEY_(E, 101) yields E = 101. The numbers have gaps,
// such as 33 to 38, so an int cast to KeyCode need not match an enumerator.
#define HW_KEY_ENUM(name, value) name = value,
    HW_KEY_CODES(HW_KEY_ENUM)
#undef HW_KEY_ENUM
};

// One past the highest code: sizes the per-frame key sets.
inline constexpr int kKeyCodeLimit = 350;
// Mouse0 to Mouse6, codes 323 to 329; the gamepad block follows directly at 330.
inline constexpr int kMouseButtons = 7;
// JoystickButton0 to JoystickButton19, codes 330 to 349. ReadGamepad refuses a button number that
// reaches this count.
inline constexpr int kGamepadButtons = 20;

// Has no general definition, so using the table of an enum without a specialization fails to
// compile.
template <class E>
struct EnumNames;

// Key codes in scene files and scripts are written by name ("E", "JoystickButton3").
template <>
struct EnumNames<KeyCode> {
    // #name turns the enumerator's spelling into text, so code 333 is paired with
    // "JoystickButton3". None has an entry too, though it is no key; ReadKey rejects it by itself.
    static constexpr std::pair<KeyCode, const char*> values[] = {
#define HW_KEY_NAME(name, value) {KeyCode::name, #name},
        HW_KEY_CODES(HW_KEY_NAME)
#undef HW_KEY_NAME
    };
};

struct KeyCodes {
    // Every code but None, in ascending order.
    static std::span<const KeyCode> All();
    // KeyOf in SdlInput.cpp compares the result with "None" to sort out numbers that have no
    // enumerator, so those must give that text and not a null pointer.
    static const char* Name(KeyCode code);
    // By name, ignoring case ("e" and "E" are both the E key).
    static std::optional<KeyCode> FromName(std::string_view name);
    // The character the key types, 0 for keys that type none.
    static char Character(KeyCode code);
    // Mouse(2) is 323 + 2 = 325. The number is not checked and must be 0 to 6: 7 would give 330,
    // which is JoystickButton0.
    static KeyCode Mouse(int button) { return KeyCode(int(KeyCode::Mouse0) + button); }
    // JoystickButton(3) is 330 + 3 = 333. The number must be below kGamepadButtons, as 20 would
    // give 350, outside a set sized by kKeyCodeLimit.
    static KeyCode JoystickButton(int button) {
        return KeyCode(int(KeyCode::JoystickButton0) + button);
    }
};

}  // namespace hw
