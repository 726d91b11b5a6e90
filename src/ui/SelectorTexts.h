#pragma once
#include <optional>
#include <string>

namespace ward {

// The words the menus' settings selectors show; nothing for a level outside 1..3, which
// leaves a selector's text as it was.
std::optional<std::string> GraphicsText(int graphics);
std::optional<std::string> DifficultyText(int difficulty);

// One step of a selector kept within 1..3.
inline int StepDown(int level) {
    return level > 1 ? level - 1 : level;
}
inline int StepUp(int level) {
    return level < 3 ? level + 1 : level;
}

}  // namespace ward
