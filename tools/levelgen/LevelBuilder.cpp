/*
 * Makes a scene's text from a level source. BuildLevelFile reads and parses the file and hands the
 * JSON to BuildLevel, which checks the top-level keys, builds the rooms one after another through
 * BuildRoom and prints the whole with LayoutJson. The first error ends the work and comes back in
 * `error` with `text` empty, so callers must test `error` before using the rest.
 */
#include "LevelBuilder.h"

#include "JsonLayout.h"

#include <fstream>
#include <set>
#include <sstream>

namespace levelgen {

BuiltLevel BuildLevel(const Json& source) {
    BuiltLevel out;
    if (!source.is_object() || !source.contains("scene") || !source["scene"].is_string()) {
        out.error = "a level source needs a \"scene\" name";
        return out;
    }
    out.scene = source["scene"].get<std::string>();
    static const std::set<std::string> known = {"scene", "settings", "rooms", "objects"};
    for (auto& [k, v] : source.items()) {
        if (!known.count(k)) {
            out.error = "unknown key \"" + k + "\"";
            return out;
        }
    }
    const Json rooms = source.contains("rooms") ? source["rooms"] : Json::array();
    const Json objects = source.contains("objects") ? source["objects"] : Json::array();
    if (!rooms.is_array() || !objects.is_array()) {
        out.error = "\"rooms\" and \"objects\" must be lists";
        return out;
    }
    Json architecture = {{"name", "Architecture"}, {"static", true}, {"children", Json::array()}};
    std::set<std::string> names;
    for (const Json& room : rooms) {
        // BuildRoom reports through out.error, which is still empty here. A bad room comes back as
        // null, so the name may be read only after that test.
        Json built = BuildRoom(room, out.error);
        if (!out.error.empty()) return out;
        if (!names.insert(built["name"].get<std::string>()).second) {
            out.error = "room \"" + built["name"].get<std::string>() + "\" is named twice";
            return out;
        }
        architecture["children"].push_back(std::move(built));
    }
    Json scene = {{"scene", out.scene}};
    if (source.contains("settings")) scene["settings"] = source["settings"];
    scene["objects"] = objects;
    // The rooms come after the source's own objects; a level without rooms gets no Architecture
    // object.
    if (!rooms.empty()) scene["objects"].push_back(std::move(architecture));
    out.text = LayoutJson(scene);
    return out;
}

BuiltLevel BuildLevelFile(const std::filesystem::path& source) {
    BuiltLevel out;
    std::ifstream in(source);
    if (!in) {
        out.error = source.string() + ": cannot be read";
        return out;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad input gives a discarded value instead of a throw.
    Json j = Json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) {
        out.error = source.string() + ": not valid JSON";
        return out;
    }
    out = BuildLevel(j);
    if (!out.error.empty()) out.error = source.string() + ": " + out.error;
    return out;
}

}  // namespace levelgen
