#pragma once
#include <bitset>
#include <string>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hw {

// The input of one frame, taken at its start; everything the game reads in that frame.
struct InputSnapshot {
    std::bitset<kKeyCodeLimit> held;
    std::bitset<kKeyCodeLimit> wentDown;
    std::bitset<kKeyCodeLimit> wentUp;
    std::string typed;  // characters typed since the last frame
    Vector2 pointer;    // primary pointer (mouse or first finger), pixels from bottom-left
    Vector2 pointerDelta;
    std::vector<Touch> touches;
    Vector3 acceleration{0, 0, -1};
    bool gyroscope = false;
    std::vector<std::string> gamepads;  // names of the connected gamepads
    bool lookSet = false;               // a scripted view direction was given
    float lookPitch = 0;
    float lookHeading = 0;

    bool Held(KeyCode k) const { return In(held, k); }
    bool WentDown(KeyCode k) const { return In(wentDown, k); }
    bool WentUp(KeyCode k) const { return In(wentUp, k); }

private:
    static bool In(const std::bitset<kKeyCodeLimit>& set, KeyCode k) {
        int i = int(k);
        return i > 0 && i < kKeyCodeLimit && set[static_cast<size_t>(i)];
    }
};

}  // namespace hw
