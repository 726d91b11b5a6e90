#pragma once
#include "platform/math/Vector2.h"

namespace hw {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in this frame; positions in pixels from the bottom-left corner.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace hw
