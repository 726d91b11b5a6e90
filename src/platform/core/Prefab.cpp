/*
 * Reads a prefab's JSON file from the assets directory by its bare name and wraps it in a shared
 * Prefab, or returns null.
 */
#include "platform/core/Prefab.h"

namespace hw {

std::shared_ptr<Prefab> AssetTraits<Prefab>::Load(World& world, const std::string& name,
                                                  std::string& error) {
    // The name becomes part of a file path, so "a/b" and "../x" are refused before any file is
    // read.
    if (name.empty() || name.find('/') != std::string::npos ||
        name.find("..") != std::string::npos) {
        error = "\"" + name + "\" is not a prefab name";
        return nullptr;
    }
    std::string path = world.assetsDir() + "/prefabs/" + name + ".json";
    Json j = ReadJsonFile(path, error);
    if (j.is_discarded()) return nullptr;
    if (!j.is_object()) {
        error = path + ": a prefab is one object";
        return nullptr;
    }
    return std::make_shared<Prefab>(name, path, std::move(j));
}

}  // namespace hw
