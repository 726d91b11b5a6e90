#pragma once

#include "RoomBuilder.h"

#include <filesystem>
#include <string>

namespace levelgen {

// A level source (assets/levels/NAME.json): the scene's name and settings, its rooms and its
// objects as a scene file writes them. The scene it makes keeps the objects as they are and
// adds the rooms under one static object "Architecture".
struct BuiltLevel {
    std::string scene;  // the scene's name, also its file name under assets/scenes
    std::string text;   // the scene file's text
    std::string error;  // empty when it built
};

BuiltLevel BuildLevel(const Json& source);
BuiltLevel BuildLevelFile(const std::filesystem::path& source);

}  // namespace levelgen
