/*
 * Turns the feed's reports into one snapshot per frame and derives the named axes from it.
 * BeginFrame polls the back end, drains key events and text, steps the touches, copies pointer and
 * sensor state, and updates the axes last, because they read the held keys. Axis settings are read
 * once in the constructor; axes_ and axisStates_ run in parallel, so one index serves both.
 */
#include "platform/input/InputSystem.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"

namespace hw {

HW_EAGER_MODULE(InputSystem);

namespace {
// A missing list arrives as null and gives no keys. An entry that is not a string or names no key
// is logged and skipped, and the rest of the list still counts.
std::vector<KeyCode> KeyList(const Json& j, const std::string& axis) {
    std::vector<KeyCode> keys;
    if (!j.is_array()) return keys;
    for (const auto& k : j) {
        auto code = k.is_string() ? KeyCodes::FromName(k.get<std::string>()) : std::nullopt;
        if (code)
            keys.push_back(*code);
        else
            Log::Diag("input axis \"" + axis + "\": unknown key " + k.dump());
    }
    return keys;
}

float Number(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<float>() : fallback;
}

bool Flag(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

bool AnyHeld(const InputSnapshot& s, const std::vector<KeyCode>& keys) {
    for (KeyCode k : keys)
        if (s.Held(k)) return true;
    return false;
}
}  // namespace

InputSystem::InputSystem(World& world) : WorldModule(world) {
    ReadAxisSettings();
}

void InputSystem::ReadAxisSettings() {
    const auto& raw = world().project().raw();
    auto block = raw.find("inputAxes");
    if (block == raw.end() || !block->is_object()) return;
    for (const auto& [name, j] : block->items()) {
        if (!j.is_object()) continue;
        AxisSettings a;
        a.name = name;
        a.negative = KeyList(j.value("negative", Json()), name);
        a.positive = KeyList(j.value("positive", Json()), name);
        // Without a number here the axis gets -1, which makes UpdateAxes pass over the gamepads.
        a.gamepadAxis = static_cast<int>(Number(j, "gamepadAxis", -1));
        a.gravity = Number(j, "gravity", a.gravity);
        a.sensitivity = Number(j, "sensitivity", a.sensitivity);
        a.dead = Number(j, "dead", a.dead);
        a.snap = Flag(j, "snap");
        a.invert = Flag(j, "invert");
        axes_.push_back(std::move(a));
    }
    axisStates_.resize(axes_.size());
}

int InputSystem::FindAxis(std::string_view name) const {
    for (size_t i = 0; i < axes_.size(); ++i)
        if (axes_[i].name == name) return static_cast<int>(i);
    return -1;
}

float InputSystem::Axis(std::string_view name, bool raw) const {
    int i = FindAxis(name);
    if (i < 0) {
        // emplace reports true only on the first insertion, so a name asked for every frame is
        // logged once.
        if (reportedUnknown_.emplace(name).second)
            Log::Diag("input axis \"" + std::string(name) + "\" is not set up in project.json");
        return 0;
    }
    const AxisState& s = axisStates_[static_cast<size_t>(i)];
    return raw ? s.raw : s.value;
}

void InputSystem::BeginFrame() {
    if (backend_) backend_->Poll(feed_);
    TakeKeys();
    TakeTouches();
    snapshot_.pointer = feed_.pointer_;
    // Must come before lastPointer_ is overwritten, or the delta would be zero.
    snapshot_.pointerDelta = feed_.pointer_ - lastPointer_;
    lastPointer_ = feed_.pointer_;
    snapshot_.acceleration = feed_.acceleration_;
    snapshot_.gyroscope = feed_.gyroscope_;
    snapshot_.gamepads.clear();
    for (const auto& [id, pad] : feed_.pads_) snapshot_.gamepads.push_back(pad.name);
    snapshot_.lookSet = feed_.lookSet_;
    snapshot_.lookPitch = feed_.lookPitch_;
    snapshot_.lookHeading = feed_.lookHeading_;
    UpdateAxes(world().time().unscaledDeltaTime());
}

void InputSystem::TakeKeys() {
    snapshot_.wentDown.reset();
    snapshot_.wentUp.reset();
    for (auto [code, down] : feed_.keyEvents_) {
        auto i = static_cast<size_t>(code);
        // Each event is compared with the held state left by the one before it. A press and
        // release in one queue set both edges and end with the key up, while a repeated press of a
        // held key gives no new edge.
        if (down && !snapshot_.held[i]) snapshot_.wentDown.set(i);
        if (!down && snapshot_.held[i]) snapshot_.wentUp.set(i);
        snapshot_.held.set(i, down);
    }
    feed_.keyEvents_.clear();
    snapshot_.typed = std::move(feed_.text_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    feed_.text_.clear();
}

// A finger that went down and up between two frames shows as Began, then Ended.
void InputSystem::TakeTouches() {
    // The old list supplies each finger's last position for its delta.
    std::vector<Touch> previous = std::move(snapshot_.touches);
    snapshot_.touches.clear();
    for (auto it = feed_.fingers_.begin(); it != feed_.fingers_.end();) {
        auto& [id, f] = *it;
        Touch t;
        t.fingerId = id;
        t.position = f.position;
        Vector2 last = f.position;
        for (const Touch& p : previous)
            if (p.fingerId == id) last = p.position;
        t.deltaPosition = f.began ? Vector2::zero() : f.position - last;
        // Began is tested before ended, so a finger already lifted is reported as Began now and
        // stays in the feed; with the flag cleared, the next frame reports its end.
        if (f.began) {
            t.phase = TouchPhase::Began;
            f.began = false;
        } else if (f.ended) {
            t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        } else {
            t.phase =
                t.deltaPosition.sqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        snapshot_.touches.push_back(t);
        bool done = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A finger leaves the feed only once its end is in the snapshot; erase returns the next
        // iterator, which keeps the loop valid.
        it = done ? feed_.fingers_.erase(it) : std::next(it);
    }
}

void InputSystem::UpdateAxes(float dt) {
    for (size_t i = 0; i < axes_.size(); ++i) {
        const AxisSettings& a = axes_[i];
        AxisState& s = axisStates_[i];
        // Opposite keys held together cancel to 0, which counts as no key input below.
        float keys = (AnyHeld(snapshot_, a.positive) ? 1.0f : 0.0f) -
                     (AnyHeld(snapshot_, a.negative) ? 1.0f : 0.0f);
        float analog = 0;
        if (a.gamepadAxis >= 0) {
            for (const auto& [id, pad] : feed_.pads_) {
                auto it = pad.axes.find(a.gamepadAxis);
                // The dead zone cuts off without rescaling: at 0.19, a stick at 0.18 is ignored
                // and one at 0.25 passes as 0.25.
                if (it == pad.axes.end() || std::fabs(it->second) < a.dead) continue;
                float v = Mathf::Clamp(it->second, -1.0f, 1.0f);
                // The pad pushed furthest wins, whatever its direction: -0.8 beats 0.5.
                if (std::fabs(v) > std::fabs(analog)) analog = v;
            }
        }
        // A scripted value skips the dead zone and the clamp, and replaces the stick only when it
        // is larger in size.
        if (auto it = feed_.heldAxes_.find(a.name); it != feed_.heldAxes_.end())
            if (std::fabs(it->second) > std::fabs(analog)) analog = it->second;

        if (keys != 0) {
            // A negative product means the keys now point against the smoothed value. At 0.6 with
            // keys at -1, snap restarts from 0 instead of walking back through it.
            if (a.snap && s.keyValue * keys < 0) s.keyValue = 0;
            // With sensitivity 3 and a step of 0.1 s, the value goes from 0 to 0.3, and reaches 1
            // on the fourth step.
            s.keyValue = Mathf::MoveTowards(s.keyValue, keys, a.sensitivity * dt);
        } else {
            s.keyValue = Mathf::MoveTowards(s.keyValue, 0, a.gravity * dt);
        }
        float sign = a.invert ? -1.0f : 1.0f;
        // Raw prefers keys however far the stick is pushed, while the smoothed value takes the
        // larger of the two. Just after a key is released, with 0.6 left and the stick at 0.4, raw
        // is 0.4 and value is 0.6.
        s.raw = sign * (keys != 0 ? keys : analog);
        s.value = sign * (std::fabs(s.keyValue) >= std::fabs(analog) ? s.keyValue : analog);
    }
}

// Requests are kept per address, so asking twice counts once, and a requester must withdraw with
// the same pointer it asked with.
void InputSystem::RequestPointerCapture(const void* requester, bool wanted) {
    if (wanted)
        captureRequests_.insert(requester);
    else
        captureRequests_.erase(requester);
}

}  // namespace hw
