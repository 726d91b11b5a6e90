/*
 * Turns settings levels into display words through one lookup.
 */
#include "ui/SelectorTexts.h"

#include <array>

namespace ward {

namespace {
std::optional<std::string> Pick(const std::array<const char*, 3>& words, int level) {
    // Levels start at 1 and indexes at 0: level 3 gives index 2, while 0 or 4 gives no word.
    if (level < 1 || level > 3) return std::nullopt;
    return std::string(words[static_cast<size_t>(level - 1)]);
}
}  // namespace

std::optional<std::string> GraphicsText(int graphics) {
    return Pick({"low", "mid", "high"}, graphics);
}

std::optional<std::string> DifficultyText(int difficulty) {
    return Pick({"easy", "medium", "hard"}, difficulty);
}

}  // namespace ward
