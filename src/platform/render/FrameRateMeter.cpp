/*
 * Counts frames until the window has passed, then turns the count into a rate and its text.
 */
#include "platform/render/FrameRateMeter.h"

#include <cmath>
#include <cstdio>

namespace hw {

bool FrameRateMeter::Tick(Clock::time_point now) {
    // The first call only opens the window.
    if (!started_) {
        started_ = true;
        windowStart_ = now;
        return false;
    }
    ++frames_;
    const double seconds = std::chrono::duration<double>(now - windowStart_).count();
    if (seconds < kWindow) return false;
    fps_ = frames_ / seconds;
    char line[64];
    // 30 frames in 0.5 seconds read "60 fps, 16.7 ms".
    std::snprintf(line, sizeof line, "%.0f fps, %.1f ms", fps_, 1000.0 * seconds / frames_);
    text_ = line;
    frames_ = 0;
    windowStart_ = now;
    ++reports_;
    return true;
}

}  // namespace hw
