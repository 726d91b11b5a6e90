/*
 * Keeps a parsed JSON tree with the name and file path it came from, all handed out by const
 * reference, and declares how one is loaded by name.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/core/AssetCache.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/JsonFile.h"

namespace hw {

// An object template: one object tree in the scene-file form, from assets/prefabs.
class Prefab {
public:
    Prefab(std::string name, std::string path, Json root)
        : name_(std::move(name)), path_(std::move(path)), root_(std::move(root)) {}
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    const Json& root() const { return root_; }

private:
    std::string name_;
    std::string path_;
    Json root_;
};

template <>
struct AssetTraits<Prefab> {
    static constexpr const char* kPrefix = "prefab";
    // Returns null when the name is refused, the file does not parse or its top level is not an
    // object.
    static std::shared_ptr<Prefab> Load(World& world, const std::string& name, std::string& error);
};

}  // namespace hw
