/*
 * Builds an animation controller from JSON and gives up at the first mistake, returning null with
 * the reason in `error`. Parse goes through parameters, then states, then the default and the
 * transitions, because the later parts turn names into indices of the lists filled before them.
 * Load reads the asset file and passes its JSON on to Parse, with the file's path as the prefix
 * for messages.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>

#include "platform/anim/AnimAssetFile.h"
#include "platform/core/World.h"

namespace hw {

namespace {
// An absent key succeeds and leaves `out` as it was, so a default or a value taken from a motion
// survives. A wrong type, a non-finite number or one out of range fails with `error` set and `out`
// untouched.
bool Positive(const Json& j, const char* key, float& out, const std::string& at, std::string& error,
              bool zeroAllowed = false) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (!v.is_number() || !std::isfinite(v.get<float>()) ||
        (zeroAllowed ? v.get<float>() < 0 : v.get<float>() <= 0))
        return error = at + ": \"" + key + "\" must be a number " +
                       (zeroAllowed ? "of 0 or more" : "above 0"),
               false;
    out = v.get<float>();
    return true;
}

std::string StringAt(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// ReadFloats gets only the address of x, which relies on Vector3 keeping its three floats side by
// side.
bool Vector(const Json& j, const char* key, Vector3& out, const std::string& at,
            std::string& error) {
    if (!j.contains(key)) return true;
    std::string err;
    if (!detail::ReadFloats(j[key], &out.x, 3, 3, err))
        return error = at + ": \"" + key + "\": " + err, false;
    return true;
}
}  // namespace

// Parse also calls this while `states_` is still growing, to catch a name used twice. The -1 for
// an unknown name is also what Transition::from uses for "any", so callers must keep the two
// apart.
int AnimatorController::FindState(std::string_view state) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == state) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameter) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == parameter) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(World& world, const std::string& name,
                                                              const Json& j,
                                                              const std::string& where,
                                                              std::string& error) {
    if (!j.is_object()) return error = where + ": an animation controller is one object", nullptr;
    if (!AnimAssetFile::OnlyKeys(j, {"parameters", "default", "states", "transitions"}, where,
                                 error))
        return nullptr;
    auto c = std::make_shared<AnimatorController>();
    c->name_ = name;

    // Held in a named local because items() refers to the object it walks, which must outlive the
    // loop. A missing key gives an empty object and so no parameters.
    const Json params = j.value("parameters", Json::object());
    if (!params.is_object()) return error = where + ": \"parameters\" must be an object", nullptr;
    for (auto& [pname, type] : params.items()) {
        if (type != "bool" && type != "trigger")
            return error = where + ": parameter \"" + pname + "\" must be \"bool\" or \"trigger\"",
                   nullptr;
        c->parameters_.push_back(
            {pname, type == "bool" ? ParameterType::Bool : ParameterType::Trigger});
    }

    // The null default makes a missing "states" fail the array test. At least one state is certain
    // from here on, which keeps the preset default index 0 valid.
    const Json states = j.value("states", Json());
    if (!states.is_array() || states.empty())
        return error = where + ": \"states\" must be a list of at least one state", nullptr;
    for (const Json& s : states) {
        std::string at = where + ": state";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            return error = at + ": every state needs a \"name\"", nullptr;
        State state;
        state.name = s["name"].get<std::string>();
        at += " \"" + state.name + "\"";
        if (c->FindState(state.name) >= 0) return error = at + ": named twice", nullptr;
        if (!AnimAssetFile::OnlyKeys(s,
                                     {"name", "length", "loop", "speed", "velocity",
                                      "angularVelocity", "tracks", "motion"},
                                     at, error))
            return nullptr;
        if (s.contains("motion") && s.contains("tracks"))
            return error = at + ": give \"motion\" or \"tracks\", not both", nullptr;
        std::vector<AnimationClip::Track> tracks;
        if (s.contains("motion")) {
            std::string motion = StringAt(s, "motion");
            if (motion.starts_with("motion:")) motion = motion.substr(7);
            std::string err;
            state.motion = world.assets().Get<AnimationClip>(world, motion, err);
            if (!state.motion) return error = at + ": motion: " + err, nullptr;
            // The motion's values go in first so that the state's own keys, read below, can
            // replace them. With a motion of 2 seconds, a state without "length" gets 2 and one
            // with "length": 1.5 gets 1.5; the shared clip itself is not changed.
            state.length = state.motion->length();
            state.loop = state.motion->loop();
        } else if (s.contains("tracks") &&
                   !AnimationClip::ParseTracks(s["tracks"], at, tracks, error)) {
            return nullptr;
        }
        if (!Positive(s, "length", state.length, at, error) ||
            !Positive(s, "speed", state.speed, at, error, true) ||
            !Vector(s, "velocity", state.velocity, at, error) ||
            !Vector(s, "angularVelocity", state.angularVelocity, at, error))
            return nullptr;
        if (s.contains("loop")) {
            if (!s["loop"].is_boolean())
                return error = at + ": \"loop\" must be true or false", nullptr;
            state.loop = s["loop"].get<bool>();
        }
        // Inline tracks become a clip only now, because its constructor takes the final length and
        // loop. State "open" of controller "door" gets a clip named "door.open"; without tracks or
        // with an empty list, `motion` stays null.
        if (!tracks.empty())
            state.motion = std::make_shared<AnimationClip>(name + "." + state.name, state.length,
                                                           state.loop, std::move(tracks));
        c->states_.push_back(std::move(state));
    }

    if (j.contains("default")) {
        // A value that is not a string is treated like an unknown name, so both end in the same
        // error.
        c->defaultState_ =
            j["default"].is_string() ? c->FindState(j["default"].get<std::string>()) : -1;
        if (c->defaultState_ < 0)
            return error = where + ": \"default\" must name one of the states", nullptr;
    }

    const Json transitions = j.value("transitions", Json::array());
    if (!transitions.is_array()) return error = where + ": \"transitions\" must be a list", nullptr;
    for (size_t i = 0; i < transitions.size(); ++i) {
        const Json& t = transitions[i];
        std::string at = where + ": transition " + std::to_string(i);
        if (!t.is_object()) return error = at + ": expected an object", nullptr;
        if (!AnimAssetFile::OnlyKeys(t, {"from", "to", "when", "exitTime", "duration"}, at, error))
            return nullptr;
        Transition tr;
        std::string from = StringAt(t, "from");
        std::string to = StringAt(t, "to");
        // Both "any" and an unknown name give -1 here, so the check below looks at the text again
        // to tell them apart. "any" is tested before the state names: a state called "any" can be
        // a target but cannot be named as a source.
        tr.from = from == "any" ? -1 : c->FindState(from);
        tr.to = c->FindState(to);
        if ((tr.from < 0 && from != "any") || tr.to < 0)
            return error = at + ": \"from\" (a state or \"any\") and \"to\" (a state) are needed",
                   nullptr;
        const Json when = t.value("when", Json::object());
        if (!when.is_object()) return error = at + ": \"when\" must be an object", nullptr;
        for (auto& [pname, value] : when.items()) {
            int p = c->FindParameter(pname);
            if (p < 0) return error = at + ": unknown parameter \"" + pname + "\"", nullptr;
            // A trigger can only be waited for as set, so false is accepted for bool parameters
            // alone.
            bool isTrigger = c->parameters_[static_cast<size_t>(p)].type == ParameterType::Trigger;
            if (!value.is_boolean() || (isTrigger && !value.get<bool>()))
                return error = at + ": \"" + pname + "\" must be " +
                               (isTrigger ? "true (a trigger)" : "true or false"),
                       nullptr;
            tr.conditions.push_back({p, value.get<bool>()});
        }
        float exitTime = 0;
        // The optional is filled only when the key is there, so an exit time of 0 differs from
        // none. A transition with just "exitTime": 0 passes the last check below, while one with
        // neither conditions nor an exit time is refused.
        if (t.contains("exitTime")) {
            if (!Positive(t, "exitTime", exitTime, at, error, true)) return nullptr;
            tr.exitTime = exitTime;
        }
        if (!Positive(t, "duration", tr.duration, at, error, true)) return nullptr;
        if (tr.conditions.empty() && !tr.exitTime)
            return error = at + ": needs a \"when\" or an \"exitTime\"", nullptr;
        c->transitions_.push_back(std::move(tr));
    }
    return c;
}

std::shared_ptr<AnimatorController> AssetTraits<AnimatorController>::Load(World& world,
                                                                          const std::string& name,
                                                                          std::string& error) {
    std::string path;
    Json j = AnimAssetFile::Read(world, "animators", name, path, error);
    // A discarded value is how a failed read shows; Parse must not see it.
    if (j.is_discarded()) return nullptr;
    return AnimatorController::Parse(world, name, j, path, error);
}

}  // namespace hw
