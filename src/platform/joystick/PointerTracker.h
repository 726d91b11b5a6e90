#pragma once
#include <optional>

#include "platform/math/Vector2.h"
#include "platform/render/Rect.h"

namespace hw {

// Follows the one finger (or the mouse, when no finger is down) that pressed inside an
// on-screen control, from the frame it went down until it lifts. Several controls each
// keep their own finger, so the joystick and the run button work at the same time.
class PointerTracker {
public:
    enum class Change { None, Pressed, Released };

    // Reads this frame's input; `area` is the control's screen rectangle.
    Change Update(const Rect& area);
    bool held() const { return finger_.has_value(); }
    Vector2 position() const { return position_; }
    void Release() { finger_.reset(); }

private:
    static constexpr int kMouse = -1;
    std::optional<int> finger_;
    Vector2 position_;
};

}  // namespace hw
