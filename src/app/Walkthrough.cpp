/*
 * Turns a walkthrough document into a level name and an ordered list of goals, refusing anything
 * it does not recognise. Load reads the file and Parse checks the outer object; each goal is then
 * read as one action, an ending, a time limit and an optional list of modes. The small readers
 * return an error text, empty on success, and each caller puts its own key in front, so a message
 * leads from the source through the goal number to the field. Describe gives a goal back as a
 * short phrase.
 */
#include "app/Walkthrough.h"

#include <cmath>
#include <filesystem>
#include <sstream>

#include "platform/core/JsonFile.h"
#include "platform/input/KeyCode.h"

namespace hw {

namespace {

struct KindName {
    WalkGoal::Kind kind;
    const char* name;
};
constexpr KindName kGoalKinds[] = {
    {WalkGoal::Kind::Walk, "walk"},   {WalkGoal::Kind::Look, "look"},
    {WalkGoal::Kind::Use, "use"},     {WalkGoal::Kind::Wait, "wait"},
    {WalkGoal::Kind::Shoot, "shoot"}, {WalkGoal::Kind::Take, "take"},
    {WalkGoal::Kind::Press, "press"}, {WalkGoal::Kind::Key, "key"},
};

const char* NameOf(WalkGoal::Kind kind) {
    // The table serves both directions: ReadGoal finds the kind by its key and this finds the name
    // by its kind, so a new kind needs an entry here to be read at all.
    for (const auto& k : kGoalKinds)
        if (k.kind == kind) return k.name;
    return "?";
}

bool FiniteNumber(const Json& j, float lo, float hi, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // The lower bound is excluded and the upper one included: with 0 and 100, 0 is refused and 100
    // accepted. The test is made on the double, before narrowing, and out is untouched on failure.
    if (!std::isfinite(v) || v <= lo || v > hi) return false;
    out = static_cast<float>(v);
    return true;
}

bool ReadPoint(const Json& j, Vector3& out) {
    // Exactly three finite numbers are wanted; out is written only after all of them have passed.
    if (!j.is_array() || j.size() != 3) return false;
    float v[3];
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number() || !std::isfinite(j[i].get<double>())) return false;
        v[i] = j[i].get<float>();
    }
    out = {v[0], v[1], v[2]};
    return true;
}

bool NonEmptyText(const Json& j) {
    return j.is_string() && !j.get<std::string>().empty();
}

// By the names of --mode, the developer mode (a level started on its own) as "developer".
constexpr const char* kModeNames[] = {"developer", "touch",      "vr",
                                      "vr-touch",  "vr-gamepad", "headset"};

std::string ReadModes(const Json& j, unsigned& out) {
    const std::string wanted =
        "needs a list of modes: developer, touch, vr, vr-touch, vr-gamepad, headset";
    // An empty list is refused, since it would give a mask of 0 and a goal for no mode. To leave
    // the modes at their default, the key is omitted.
    if (!j.is_array() || j.empty()) return wanted;
    out = 0;
    for (const Json& m : j) {
        unsigned bit = 0;
        // A mode's bit is its place in kModeNames, so reordering that list changes the masks:
        // ["touch", "vr"] gives 2 | 4 = 6. Naming a mode twice changes nothing.
        for (unsigned i = 0; i < 6; ++i)
            if (m.is_string() && m.get<std::string>() == kModeNames[i]) bit = 1u << i;
        if (!bit)
            return "\"" + (m.is_string() ? m.get<std::string>() : m.dump()) + "\" is not a mode; " +
                   wanted;
        out |= bit;
    }
    return {};
}

std::string ReadField(const Json& j, GoalEnd& out) {
    // The member must contain a dot, but whether the object, type or field exists is not checked
    // here. VALUE may be any JSON value.
    if (!j.is_array() || j.size() != 3 || !NonEmptyText(j[0]) || !j[1].is_string() ||
        j[1].get<std::string>().find('.') == std::string::npos)
        return "needs [PATH, \"Type.field\", VALUE]";
    out.text = j[0].get<std::string>();
    out.member = j[1].get<std::string>();
    out.value = j[2];
    return {};
}

// `j` is the ending object: { "stage": 8 } and the like.
std::string ReadEnd(const Json& j, GoalEnd& out) {
    using K = GoalEnd::Kind;
    // Exactly one key is required, which makes begin() below both valid and the whole content.
    if (!j.is_object() || j.size() != 1)
        return "needs one ending: stage, log, field, near, taken, dead, scene, nextScene or "
               "seconds";
    const std::string key = j.begin().key();
    const Json& v = j.begin().value();
    auto fail = [&](const std::string& what) { return key + ": " + what; };
    if (key == "stage") {
        int stage = 0;
        if (!JsonIntInRange(v, 1, 999, stage)) return fail("needs a stage number from 1 to 999");
        out.kind = K::Stage;
        // One float carries the stage number, the metres of near or the seconds, depending on
        // kind; stages up to 999 are exact in it.
        out.number = static_cast<float>(stage);
    } else if (key == "log" || key == "scene") {
        if (!NonEmptyText(v)) return fail("needs a text");
        out.kind = key == "log" ? K::Log : K::Scene;
        out.text = v.get<std::string>();
    } else if (key == "field") {
        out.kind = K::Field;
        if (std::string err = ReadField(v, out); !err.empty()) return fail(err);
    } else if (key == "near") {
        if (!FiniteNumber(v, 0, 100, out.number)) return fail("needs metres above 0, at most 100");
        out.kind = K::Near;
    } else if (key == "seconds") {
        if (!FiniteNumber(v, 0, Walkthrough::kMaxLimit, out.number))
            return fail("needs seconds above 0");
        out.kind = K::Seconds;
    } else if (key == "taken" || key == "dead" || key == "nextScene") {
        // These endings have no setting of their own, so false is refused and not read as "not
        // this ending".
        if (v != Json(true)) return fail("can only be true");
        out.kind = key == "taken" ? K::Taken : key == "dead" ? K::Dead : K::NextScene;
    } else {
        return "unknown ending \"" + key + "\"";
    }
    return {};
}

// The action key and its value: a path, a point (walk) or the ending (wait).
std::string ReadAction(const Json& v, WalkGoal& goal) {
    // A wait has no target: its value is the ending itself, so { "wait": { "stage": 8 } } fills
    // goal.end here and needs no "until".
    if (goal.kind == WalkGoal::Kind::Wait) {
        if (std::string err = ReadEnd(v, goal.end); !err.empty()) return err;
        return {};
    }
    // Only an array is read as a point. A walk with a string goes on to the end of the function
    // and is stored as an object path.
    if (goal.kind == WalkGoal::Kind::Walk && v.is_array()) {
        Vector3 p;
        if (!ReadPoint(v, p)) return "needs a point [x, y, z] or an object path";
        goal.point = p;
        return {};
    }
    // The name is looked up now so that a misspelt key is found at load time; the text, not the
    // key code, is what the goal stores.
    if (goal.kind == WalkGoal::Kind::Key) {
        if (!v.is_string() || !KeyCodes::FromName(v.get<std::string>()))
            return "needs a key name (\"E\", \"JoystickButton11\")";
        goal.target = v.get<std::string>();
        return {};
    }
    if (!NonEmptyText(v))
        return goal.kind == WalkGoal::Kind::Walk ? "needs a point [x, y, z] or an object path"
                                                 : "needs an object path";
    goal.target = v.get<std::string>();
    return {};
}

// Walking ends on arrival, taking once the item is held, shooting once the zombie is dead;
// the others say what ends them.
std::optional<GoalEnd> DefaultEnd(WalkGoal::Kind kind) {
    GoalEnd e;
    // No value means the goal must have an "until". That holds for look, use, press and key;
    // ReadGoal does not ask for a wait.
    switch (kind) {
        case WalkGoal::Kind::Walk:
            e.kind = GoalEnd::Kind::Near;
            e.number = 0.5f;
            return e;
        case WalkGoal::Kind::Take:
            e.kind = GoalEnd::Kind::Taken;
            return e;
        case WalkGoal::Kind::Shoot:
            e.kind = GoalEnd::Kind::Dead;
            return e;
        default:
            return std::nullopt;
    }
}

std::string ReadGoal(const Json& j, WalkGoal& goal) {
    if (!j.is_object()) return "is not an object";
    const Json* action = nullptr;
    std::string actionKey;
    // The three shared keys are passed over and read later. Any other key must be an action, and
    // only one is allowed, so a goal with both "walk" and "use" is an error and the order of keys
    // does not matter.
    for (const auto& [key, value] : j.items()) {
        if (key == "until" || key == "limit" || key == "modes") continue;
        bool known = false;
        for (const auto& k : kGoalKinds) {
            if (key != k.name) continue;
            if (action) return "has two actions, \"" + actionKey + "\" and \"" + key + "\"";
            action = &value;
            actionKey = key;
            goal.kind = k.kind;
            known = true;
        }
        if (!known) return "unknown field \"" + key + "\"";
    }
    if (!action) return "needs an action: walk, look, use, wait, shoot, take, press or key";
    // Must come before the ending is settled, because goal.kind decides how the value is read and
    // a wait gets its ending from it.
    if (std::string err = ReadAction(*action, goal); !err.empty()) return actionKey + ": " + err;
    const bool isWait = goal.kind == WalkGoal::Kind::Wait;
    // The ending comes from "until" if given, otherwise from the action's default: a walk without
    // it ends within 0.5 of its goal.
    if (j.contains("until")) {
        if (isWait) return "until: a wait says what ends it in \"wait\"";
        if (std::string err = ReadEnd(j["until"], goal.end); !err.empty()) return "until: " + err;
    } else if (!isWait) {
        auto fallback = DefaultEnd(goal.kind);
        if (!fallback) return "until: \"" + actionKey + "\" needs to say what ends it";
        goal.end = *fallback;
    }
    // Checked after all ways of setting the ending, so it also catches a wait for near, which has
    // no destination to measure from.
    if (goal.end.kind == GoalEnd::Kind::Near && goal.kind != WalkGoal::Kind::Walk)
        return "until: near ends only a walk";
    if (j.contains("modes"))
        if (std::string err = ReadModes(j["modes"], goal.modes); !err.empty())
            return "modes: " + err;
    // There is no default limit; even a wait that ends after some seconds has to state one.
    if (!j.contains("limit")) return "limit: needs the seconds the goal may take";
    if (!FiniteNumber(j["limit"], 0, Walkthrough::kMaxLimit, goal.limit))
        return "limit: needs seconds above 0, at most 3600";
    return {};
}
}  // namespace

std::string WalkGoal::Describe() const {
    std::ostringstream s;
    s << NameOf(kind);
    if (kind == Kind::Walk) s << " to";
    // A wait is described by its ending and returns early, for example "wait for stage 8"; other
    // goals name their destination, as in "walk to [1, 0, 2]" or "use Door".
    if (kind == Kind::Wait) {
        s << " for";
        switch (end.kind) {
            case GoalEnd::Kind::Stage:
                s << " stage " << static_cast<int>(end.number);
                break;
            case GoalEnd::Kind::Seconds:
                s << " " << end.number << " s";
                break;
            case GoalEnd::Kind::Scene:
                s << " scene " << end.text;
                break;
            case GoalEnd::Kind::NextScene:
                s << " the next scene";
                break;
            default:
                // Log and field endings show their text, for a field the object path. Taken and
                // dead have none and fall back to the general words.
                s << " " << (end.text.empty() ? "its ending" : end.text);
        }
        return s.str();
    }
    if (point)
        s << " [" << point->x << ", " << point->y << ", " << point->z << "]";
    else
        s << " " << target;
    return s.str();
}

std::string Walkthrough::Parse(const Json& doc, const std::string& source, Walkthrough& out) {
    // Clears what out held before. When a goal is refused, out keeps the level and the goals
    // before it, so only an empty result makes it usable.
    out = Walkthrough();
    if (!doc.is_object()) return source + ": is not a JSON object";
    // Unknown keys are refused so that a misspelt one is reported and not silently ignored.
    for (const auto& [key, value] : doc.items())
        if (key != "level" && key != "goals") return source + ": unknown field \"" + key + "\"";
    if (!doc.contains("level") || !NonEmptyText(doc["level"]))
        return source + ": level: needs the scene name";
    out.level = doc["level"].get<std::string>();
    if (!doc.contains("goals") || !doc["goals"].is_array() || doc["goals"].empty())
        return source + ": goals: needs a list of goals";
    for (const Json& g : doc["goals"]) {
        WalkGoal goal;
        // Goals are numbered from 1 in the order written, and the number is set before reading so
        // that the error can name the goal.
        goal.number = static_cast<int>(out.goals.size()) + 1;
        if (std::string err = ReadGoal(g, goal); !err.empty())
            return source + ": goal " + std::to_string(goal.number) + ": " + err;
        out.goals.push_back(std::move(goal));
    }
    return {};
}

std::string Walkthrough::Load(const std::string& path, Walkthrough& out) {
    std::string error;
    Json doc = ReadJsonFile(path, error);
    if (!error.empty()) return error;
    return Parse(doc, path, out);
}

std::string Walkthrough::PathFor(const std::string& scenePath) {
    // Only the last extension is replaced: scenes/Level_1.json becomes scenes/Level_1.walk.json,
    // the name under which the Validator expects the level's walkthrough. The file need not exist.
    std::filesystem::path p(scenePath);
    p.replace_extension(".walk.json");
    return p.string();
}

}  // namespace hw
