#pragma once
#include <map>
#include <string>
#include <vector>

namespace hw {

// Which of the game's own component types the game's scenes use (prefab contents
// included), and which no scene uses. Fixture and demo scenes do not count: a type that
// only a fixture shows is still missing from the game.
class SceneCoverage {
public:
    struct Report {
        std::map<std::string, std::vector<std::string>> scenesByType;  // every game type
        std::vector<std::string> unusedTypes;    // placed by no scene, not even by code
        std::vector<std::string> missingScenes;  // of the game's scene list, not written yet
        std::vector<std::string> errors;         // scenes that failed to load
        // Unused types fail the check only once every scene of the game exists.
        bool enforced() const { return missingScenes.empty(); }
        bool passed() const { return errors.empty() && (!enforced() || unusedTypes.empty()); }
    };

    // The scenes of the game, menus and end scenes included.
    static const std::vector<std::string>& GameScenes();
    // Game types that no scene is meant to hold, with the reason: they count as used.
    static const std::map<std::string, std::string>& OutsideScenes();
    static Report Check(const std::string& assetsDir,
                        const std::vector<std::string>& scenes = GameScenes());
    static std::string Format(const Report& report);
};

}  // namespace hw
