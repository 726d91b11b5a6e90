#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/FrontEnd.h"
#include "platform/input/SdlInput.h"
#include "platform/render/DesktopWindow.h"

namespace hw {

class GlRenderBackend;
class OpenAlOutput;
class World;

// The game in a desktop window: SDL for the window, its events and the devices, the GL
// back end drawing the render model, OpenAL playing the audio model. Frames run at the
// display's pace (v-sync) or the game's target frame rate, each as long as it really took
// (at most 1/3 s).
class DesktopFrontEnd final : public FrontEnd {
public:
    static constexpr double kMaxFrameTime = 1.0 / 3.0;

    explicit DesktopFrontEnd(const CommandLine& options);
    ~DesktopFrontEnd() override;

    // Opens the window; returns why it could not (no display, no GL 3.3), empty if open.
    std::string Open();
    const DesktopWindow& window() const { return window_; }

    bool headless() const override { return false; }
    void Attach(World& world) override;
    double BeginFrame(World& world) override;
    void EndFrame(World& world, bool last) override;
    void Detach(World& world) override;
    std::string failure() const override { return failure_; }

    // The windowed run; falls back to the headless one (saying so on standard error) when
    // no window can be opened.
    static int Run(const CommandLine& options);

private:
    using Clock = std::chrono::steady_clock;
    void ApplyScreenRequests(World& world);
    void TakeWindowSize(World& world);
    void UpdateCapture(World& world, bool adShowing);
    void Escape(World& world);
    void WriteScreenshot(const std::string& path);

    CommandLine options_;
    DesktopWindow window_;
    std::unique_ptr<SdlInput> input_;
    GlRenderBackend* render_ = nullptr;  // owned by the World's render module
    OpenAlOutput* audio_ = nullptr;      // owned by the World's audio module
    std::string failure_;
    Clock::time_point lastFrame_;
    bool firstFrame_ = true;
    bool focused_ = true;
    bool userReleasedPointer_ = false;
    bool saidNoCamera_ = false;
    // What the window was last set to, so the game's own requests can be told apart.
    int appliedWidth_ = 0, appliedHeight_ = 0;
    bool appliedFullScreen_ = false;
    bool appliedNeverSleep_ = false;
};

}  // namespace hw
