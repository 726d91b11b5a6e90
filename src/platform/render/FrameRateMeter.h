#pragma once
#include <chrono>
#include <string>

namespace hw {

// Averages the wall time between frames over half a second at a time, for a readout that
// can be read instead of flickering every frame.
class FrameRateMeter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double kWindow = 0.5;  // seconds a figure covers

    // One frame ends at `now`; true when a new figure is ready.
    bool Tick(Clock::time_point now);
    // "60 fps, 16.7 ms"; empty before the first figure.
    const std::string& text() const { return text_; }
    double framesPerSecond() const { return fps_; }
    long reports() const { return reports_; }

private:
    bool started_ = false;
    Clock::time_point windowStart_;
    int frames_ = 0;
    double fps_ = 0;
    long reports_ = 0;
    std::string text_;
};

}  // namespace hw
