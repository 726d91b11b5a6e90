#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/AssetCache.h"
#include "platform/core/FieldCodec.h"
#include "platform/math/Vector3.h"

namespace hw {

// An animation controller: named states, boolean and trigger parameters and the
// transitions between states. From assets/animators/<name>.json:
//   { "parameters": { "openDoor": "bool", "shot": "trigger" },
//     "default": "closed",
//     "states": [
//       { "name": "walk", "length": 1.2, "loop": true, "speed": 1,
//         "velocity": [0, 0, 0.9], "angularVelocity": [0, 0, 0],
//         "tracks": [ ...as in motions... ] },     // or "motion": "NAME" (assets/motions)
//       ... ],
//     "transitions": [
//       { "from": "closed", "to": "opening", "when": { "openDoor": true }, "duration": 0.25 },
//       { "from": "opening", "to": "open", "exitTime": 1 },
//       { "from": "any", "to": "hit", "when": { "shot": true }, "duration": 0.1 } ] }
// Root motion (`velocity` in metres, `angularVelocity` in degrees, per second of the
// state's own time) is in the animated object's own axes. "default" is the first state
// when not given; a state with a motion takes its length and loop from it unless set.
class AnimatorController {
public:
    enum class ParameterType { Bool, Trigger };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
    };
    struct State {
        std::string name;
        float length = 1;
        bool loop = true;
        float speed = 1;
        Vector3 velocity;
        Vector3 angularVelocity;
        std::shared_ptr<AnimationClip> motion;  // curves for the object and its parts
    };
    struct Condition {
        int parameter;
        bool value;  // a trigger condition is always "is set"
    };
    struct Transition {
        int from;  // -1: from any state (but not into itself)
        int to;
        std::vector<Condition> conditions;
        std::optional<float> exitTime;  // normalised time of `from` it waits for
        float duration = 0;             // seconds of cross-fade
    };

    static std::shared_ptr<AnimatorController> Parse(World& world, const std::string& name,
                                                     const Json& j, const std::string& where,
                                                     std::string& error);

    const std::string& name() const { return name_; }
    const std::vector<State>& states() const { return states_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    int FindState(std::string_view state) const;
    int FindParameter(std::string_view parameter) const;

private:
    std::string name_;
    std::vector<State> states_;
    std::vector<Parameter> parameters_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
};

template <>
struct AssetTraits<AnimatorController> {
    static constexpr const char* kPrefix = "anim";
    static std::shared_ptr<AnimatorController> Load(World& world, const std::string& name,
                                                    std::string& error);
};

}  // namespace hw
