/*
 * Reads a scene's "settings" block into typed values, checking key names, types and ranges.
 * SceneSettings::Read hands each sub-block to a small function that works through a BlockReader,
 * which knows its dotted path and writes to the one shared error string. Absent keys count as
 * success and leave the default in place. The first failure returns false through the whole chain,
 * so the output may be partly filled by then and should be discarded.
 */
#include "platform/core/SceneSettings.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/core/FieldCodec.h"
#include "platform/core/JsonFile.h"

namespace hw {

namespace {
// Reads the keys of one object of the block; the first wrong one ends the read with
// its full name.
class BlockReader {
public:
    // Keeps references to the block and the error string, so both must outlive the reader and the
    // children made from it.
    BlockReader(const Json& block, std::string path, std::string& error)
        : block_(block), path_(std::move(path)), error_(error) {}

    bool IsObject() {
        if (block_.is_object()) return true;
        return Fail(path_, "expected an object");
    }
    // Needs IsObject to have passed: iterating an array would yield its indexes as keys. The
    // comparison is by text, since key is a std::string.
    bool OnlyKeys(std::initializer_list<const char*> known) {
        for (auto& [key, value] : block_.items())
            if (std::find(known.begin(), known.end(), key) == known.end())
                return Fail(path_ + "." + key, "unknown key");
        return true;
    }
    bool ReadColor(const char* key, Color& out) {
        const Json* v = Find(key);
        std::string why;
        if (!v || FieldCodec<Color>::Read(*v, out, ResolveContext{}, why)) return true;
        return Fail(Name(key), why);
    }
    template <class Out>
    bool ReadNumber(const char* key, Out& out) {
        const Json* v = Find(key);
        if (!v) return true;
        // The finite test is needed because NaN would pass a plain "less than 0" check.
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < 0)
            return Fail(Name(key), "expected a number, 0 or more");
        out = v->get<float>();
        return true;
    }
    // A number within [min, max]: the navigation bake sizes its grids from these.
    template <class Out>
    bool ReadNumberIn(const char* key, Out& out, double min, double max) {
        const Json* v = Find(key);
        if (!v) return true;
        // Written as a negated "inside the range" so that NaN, for which both comparisons are
        // false, is refused. Both ends are allowed: a maxSlope of 89 passes, while 95 gives
        // "settings.navigation.maxSlope: expected a number from 0 to 89".
        if (!v->is_number() || !(v->get<double>() >= min && v->get<double>() <= max)) {
            char why[80];
            std::snprintf(why, sizeof why, "expected a number from %g to %g", min, max);
            return Fail(Name(key), why);
        }
        out = v->get<float>();
        return true;
    }
    // One of `choices`; `out` gets its index.
    bool ReadChoice(const char* key, std::initializer_list<const char*> choices,
                    std::optional<size_t>& out) {
        const Json* v = Find(key);
        if (!v) return true;
        std::string list;
        size_t i = 0;
        for (const char* choice : choices) {
            if (v->is_string() && v->get<std::string>() == choice) {
                out = i;
                return true;
            }
            // The counter is both the index and the separator switch: the first choice gets no "
            // or ", later ones do. A value that matches none has collected the full list, such as
            // "watershed" or "monotone", for the message.
            list += std::string(i++ ? " or \"" : "\"") + choice + "\"";
        }
        return Fail(Name(key), "expected " + list);
    }
    // The key must be present, because a const JSON lookup does not create it; callers test Has or
    // HasObject first.
    BlockReader Child(const char* key) const { return {block_[key], Name(key), error_}; }
    bool Has(const char* key) const { return block_.contains(key); }
    bool HasObject(const char* key) const { return Has(key) && block_[key].is_object(); }

private:
    const Json* Find(const char* key) const {
        auto it = block_.find(key);
        return it == block_.end() ? nullptr : &*it;
    }
    std::string Name(const char* key) const { return path_ + "." + key; }
    bool Fail(const std::string& name, const std::string& why) {
        error_ = name + ": " + why;
        return false;
    }

    const Json& block_;
    std::string path_;
    std::string& error_;
};

// Anything but an object is read as a single colour, which leaves ground unset.
bool ReadAmbient(BlockReader settings, AmbientSettings& out) {
    if (!settings.HasObject("ambient")) return settings.ReadColor("ambient", out.color);
    BlockReader hemisphere = settings.Child("ambient");
    // Taken before "sky" is read, so a hemisphere that gives only a sky keeps the default grey as
    // its ground, not the sky's colour.
    Color ground = out.color;
    if (!hemisphere.OnlyKeys({"sky", "ground"}) || !hemisphere.ReadColor("sky", out.color) ||
        !hemisphere.ReadColor("ground", ground))
        return false;
    // Set even for an empty object, since the presence of ground is what marks a hemisphere.
    out.ground = ground;
    return true;
}

bool ReadFog(BlockReader fog, FogSettings& out) {
    return fog.IsObject() && fog.OnlyKeys({"color", "density"}) &&
           fog.ReadColor("color", out.color) && fog.ReadNumber("density", out.density);
}

bool ReadPartition(BlockReader& nav, NavigationSettings& out) {
    std::optional<size_t> choice;
    if (!nav.ReadChoice("partition", {"watershed", "monotone"}, choice)) return false;
    // Index 1 is "monotone" and index 0 "watershed", so reordering the list above would swap the
    // meaning. Without the key the option stays unset and the navigation default applies.
    if (choice) out.monotonePartition = *choice == 1;
    return true;
}

// The && chain fixes the order: object check, then unknown keys, then values, stopping at the
// first failure.
bool ReadNavigation(BlockReader nav, NavigationSettings& out) {
    return nav.IsObject() &&
           nav.OnlyKeys({"agentRadius", "agentHeight", "maxClimb", "maxSlope", "cellSize",
                         "cellHeight", "detailSampleDistance", "partition"}) &&
           ReadPartition(nav, out) && nav.ReadNumberIn("agentRadius", out.agentRadius, 0, 5) &&
           nav.ReadNumberIn("agentHeight", out.agentHeight, 0.1, 10) &&
           nav.ReadNumberIn("maxClimb", out.maxClimb, 0, 5) &&
           nav.ReadNumberIn("maxSlope", out.maxSlope, 0, 89) &&
           nav.ReadNumberIn("cellSize", out.cellSize, 0.02, 1) &&
           nav.ReadNumberIn("cellHeight", out.cellHeight, 0.01, 1) &&
           nav.ReadNumberIn("detailSampleDistance", out.detailSampleDistance, 0, 64);
}
}  // namespace

bool SceneSettings::Read(const Json& block, SceneSettings& out, std::string& error) {
    BlockReader settings(block, "settings", error);
    if (!settings.IsObject() || !settings.OnlyKeys({"ambient", "fog", "navigation"})) return false;
    if (!ReadAmbient(settings, out.ambient)) return false;
    if (settings.Has("fog") && !ReadFog(settings.Child("fog"), out.fog)) return false;
    return !settings.Has("navigation") ||
           ReadNavigation(settings.Child("navigation"), out.navigation);
}

}  // namespace hw
