/*
 * Tries to load the assets in the known folders and gathers the error texts instead of stopping at
 * the first. CheckAll first makes sure there is something to check, then builds the scenes,
 * instantiates the prefabs and asks the asset store for each remaining recipe by name. Walkthrough
 * files lie among the scenes and are parsed and compared with their file name instead.
 */
#include "app/Validator.h"

#include <algorithm>

#include <filesystem>
#include "app/Walkthrough.h"

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/render/Model.h"
#include "platform/render/Texture.h"

namespace hw {

namespace {
bool IsWalkthrough(const std::filesystem::path& file) {
    // The extension of Level_1.walk.json is just ".json", so JsonFiles returns it with the scenes
    // and the full ending has to be tested.
    return file.filename().string().ends_with(".walk.json");
}

// A walkthrough beside its level, for the level of its name.
void CheckWalkthrough(const std::filesystem::path& file, std::vector<std::string>& errors) {
    Walkthrough walk;
    if (std::string error = Walkthrough::Load(file.string(), walk); !error.empty()) {
        errors.push_back(error);
        return;
    }
    const std::string name = file.filename().string();
    // Cuts the ten characters of the ending: Level_1.walk.json becomes Level_1, which the file's
    // level field must equal exactly.
    const std::string level = name.substr(0, name.size() - std::string(".walk.json").size());
    if (walk.level != level)
        errors.push_back(file.string() + ": level: \"" + walk.level + "\" is not \"" + level +
                         "\", the level it stands beside");
}

std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code a folder that cannot be opened gives an empty list instead of an
    // exception, so asset folders may be absent. Sorting afterwards keeps the order of errors the
    // same between runs, as directory order is unspecified.
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Loads every recipe of one asset folder by its name.
template <class Asset>
void CheckFolder(World& world, const char* folder, std::vector<std::string>& errors) {
    for (const auto& file : JsonFiles(std::filesystem::path(world.assetsDir()) / folder)) {
        std::string error;
        // Assets are requested by file name without folder or extension, so the file only supplies
        // the name and Get does the loading.
        if (!world.assets().Get<Asset>(world, file.stem().string(), error)) errors.push_back(error);
    }
}
}  // namespace

std::vector<std::string> Validator::CheckAll(const std::string& assetsDir) {
    std::vector<std::string> errors;
    // A validator that found nothing to check has not shown anything to be right.
    std::size_t files = 0;
    for (const char* folder : {"scenes", "prefabs", "animators", "motions", "meshes", "sprites"})
        files += JsonFiles(std::filesystem::path(assetsDir) / folder).size();
    if (files == 0) {
        errors.push_back(assetsDir + ": no asset files to validate (is this the assets folder?)");
        return errors;
    }
    WorldOptions options;
    options.assetsDir = assetsDir;
    options.seed = 0;
    for (const auto& file : JsonFiles(std::filesystem::path(assetsDir) / "scenes")) {
        if (IsWalkthrough(file)) {
            CheckWalkthrough(file, errors);
            continue;
        }
        // Each scene gets a World of its own, so objects and assets of one scene cannot hide an
        // error in the next.
        World world(options);
        std::string error;
        auto scene = SceneLoader::Build(world, file.string(), error);
        if (!scene) {
            errors.push_back(error);
            continue;
        }
        // The built trees are discarded explicitly, over a copy of the root list so that the loop
        // does not depend on the original while it works.
        for (GameObject* root : std::vector<GameObject*>(scene->roots()))
            world.construction().DiscardTree(*root);
    }
    for (const auto& file : JsonFiles(std::filesystem::path(assetsDir) / "prefabs")) {
        World world(options);
        std::string error;
        auto prefab = world.assets().Get<Prefab>(world, file.stem().string(), error);
        // Both steps share one error string: if the prefab does not load, instantiation is skipped
        // and root stays null, so a prefab adds one entry at most.
        GameObject* root =
            prefab ? SceneLoader::InstantiatePrefab(world, *prefab, nullptr, error) : nullptr;
        if (!root) errors.push_back(error);
    }
    // Assets that no scene names yet are checked too.
    World world(options);
    // These four folders share one World, unlike scenes and prefabs, since nothing is instantiated
    // from them here.
    CheckFolder<AnimatorController>(world, "animators", errors);
    CheckFolder<AnimationClip>(world, "motions", errors);
    CheckFolder<Model>(world, "meshes", errors);
    CheckFolder<Texture>(world, "sprites", errors);
    return errors;
}

}  // namespace hw
