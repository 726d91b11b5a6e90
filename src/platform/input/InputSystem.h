#pragma once
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/WorldModule.h"
#include "platform/input/InputBackend.h"
#include "platform/input/InputFeed.h"
#include "platform/input/InputSnapshot.h"

namespace hw {

// The input module: takes one snapshot per frame from the feed (in BeginFrame) and keeps
// the named axes, set up by the "inputAxes" block of assets/project.json:
//   "Horizontal": { "negative": ["LeftArrow", "A"], "positive": ["RightArrow", "D"],
//                   "gamepadAxis": 0, "gravity": 3, "sensitivity": 3, "dead": 0.19,
//                   "snap": false, "invert": false }
// Raw values are −1, 0 or 1 from keys, else the stick (dead zone applied) or a scripted
// value. The smoothed value walks towards the key input at `sensitivity` per second and
// back to 0 at `gravity` per second, in unscaled time so menus that freeze the game still
// get smooth axes; a stick or scripted value larger than it is passed through.
class InputSystem : public WorldModule {
public:
    struct AxisSettings {
        std::string name;
        std::vector<KeyCode> negative;
        std::vector<KeyCode> positive;
        int gamepadAxis = -1;
        float gravity = 3;
        float sensitivity = 3;
        float dead = 0.19f;
        bool snap = false;
        bool invert = false;
    };

    explicit InputSystem(World& world);
    int order() const override { return -100; }
    void BeginFrame() override;

    InputFeed& feed() { return feed_; }
    const InputSnapshot& snapshot() const { return snapshot_; }
    void SetBackend(std::unique_ptr<InputBackend> backend) { backend_ = std::move(backend); }
    InputBackend* backend() const { return backend_.get(); }

    const std::vector<AxisSettings>& axes() const { return axes_; }
    bool HasAxis(std::string_view name) const { return FindAxis(name) >= 0; }
    // This frame's value; an unknown name reads 0 with one diagnostic line.
    float Axis(std::string_view name, bool raw) const;

    // What turns the view with the mouse asks for the pointer while it is enabled; a
    // desktop front end captures the pointer while anyone asks.
    void RequestPointerCapture(const void* requester, bool wanted);
    bool pointerCaptureRequested() const { return !captureRequests_.empty(); }

private:
    struct AxisState {
        float keyValue = 0;  // smoothed key input
        float raw = 0;
        float value = 0;
    };
    void ReadAxisSettings();
    int FindAxis(std::string_view name) const;
    void TakeKeys();
    void TakeTouches();
    void UpdateAxes(float dt);

    InputFeed feed_;
    InputSnapshot snapshot_;
    std::unique_ptr<InputBackend> backend_;
    std::vector<AxisSettings> axes_;
    std::vector<AxisState> axisStates_;
    Vector2 lastPointer_;
    std::set<const void*> captureRequests_;
    mutable std::set<std::string, std::less<>> reportedUnknown_;
};

}  // namespace hw
