#pragma once
#include <string>

#include "platform/core/FieldCodec.h"

namespace hw {

// Reads assets/<folder>/<name>.json for the animation assets. Names come from level files,
// so only letters, digits, '_' and '-' are taken: a name never reaches outside its folder.
struct AnimAssetFile {
    // `path` is set to the file's path, for the parsers' messages.
    static Json Read(World& world, const char* folder, const std::string& name, std::string& path,
                     std::string& error);
    static bool ValidName(const std::string& name);
    // Fails with a message naming `what` when `j` has a key outside `known`.
    static bool OnlyKeys(const Json& j, std::initializer_list<const char*> known,
                         const std::string& what, std::string& error);
};

}  // namespace hw
