/*
 * Loads the JSON behind the animation assets and checks names and keys for their parsers. Read
 * turns a folder and a name into a path under the assets directory and returns the parsed object.
 * A discarded Json means failure, with the reason in `error`, so callers test is_discarded()
 * first.
 */
#include "platform/anim/AnimAssetFile.h"

#include <algorithm>

#include "platform/core/Prefab.h"

namespace hw {

bool AnimAssetFile::ValidName(const std::string& name) {
    // The ranges are spelled out so that the locale has no say; '.' and '/' fail, which refuses
    // "../x".
    return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

Json AnimAssetFile::Read(World& world, const char* folder, const std::string& name,
                         std::string& path, std::string& error) {
    if (!ValidName(name)) {
        error = "\"" + name + "\" is not a valid " + folder +
                " name (1 to 128 letters, digits, '_' or '-')";
        return Json(Json::value_t::discarded);
    }
    path = world.assetsDir() + "/" + folder + "/" + name + ".json";
    Json j = ReadJsonFile(path, error);
    if (!j.is_discarded() && !j.is_object()) {
        error = path + ": expected a JSON object";
        return Json(Json::value_t::discarded);
    }
    return j;
}

bool AnimAssetFile::OnlyKeys(const Json& j, std::initializer_list<const char*> known,
                             const std::string& what, std::string& error) {
    for (const auto& item : j.items()) {
        const std::string& key = item.key();
        // A "comment" key passes in whatever object is checked here.
        if (key == "comment") continue;
        if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; })) {
            error = what + ": unknown key \"" + key + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace hw
