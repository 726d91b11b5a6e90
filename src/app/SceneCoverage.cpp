/*
 * Loads the game's scenes one at a time and records which registered component types under the
 * ward namespace occur in them. Check starts a table with those types, then fills it from the
 * types found in each scene built, keeping absent scene files apart from scenes that fail to load.
 * Format turns the finished report into text and takes the reasons for exempt types from
 * OutsideScenes.
 */
#include "app/SceneCoverage.h"

#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"

namespace hw {

namespace {
// The game's components live in namespace ward, the engine's in hw.
bool IsGameType(const TypeInfo& info) {
    int status = 0;
    // The demangled name is a malloc buffer that must go back through free, which accepts the null
    // left by a failed call. The "::" in the prefix matters: ward::Door counts, warden::Door does
    // not.
    char* name = abi::__cxa_demangle(info.type.name(), nullptr, nullptr, &status);
    const bool game = status == 0 && name && std::string_view(name).starts_with("ward::");
    std::free(name);
    return game;
}

std::set<std::string> TypesIn(const Scene& scene) {
    const TypeRegistry& registry = TypeRegistry::Instance();
    std::set<std::string> used;
    for (GameObject* root : scene.roots())
        root->VisitTree(true, [&](GameObject& go) {
            // The lookup uses the component's dynamic type, because typeid is applied to the
            // dereferenced object. Types the registry does not know are skipped.
            for (const auto& c : go.components())
                if (const TypeInfo* info = registry.Find(std::type_index(typeid(*c))))
                    used.insert(info->name);
        });
    return used;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}
}  // namespace

const std::vector<std::string>& SceneCoverage::GameScenes() {
    static const std::vector<std::string> scenes = {
        "MainMenu", "Oculus_MainMenu", "Level_1", "Level_2",         "Level_3",           "Level_4",
        "Level_5",  "Level_6",         "Level_7", "Level_End_Death", "Level_End_FullGame"};
    return scenes;
}

const std::map<std::string, std::string>& SceneCoverage::OutsideScenes() {
    static const std::map<std::string, std::string> types = {
        {"EditorMouseLook", "the player adds it to the head in developer mode"},
        {"DebugInputKey", "a developer's aid, put into a scene only while debugging"}};
    return types;
}

SceneCoverage::Report SceneCoverage::Check(const std::string& assetsDir,
                                           const std::vector<std::string>& scenes) {
    Report report;
    // Indexing the map creates an empty list for each game type, so a type that no scene holds
    // still has an entry to report. The later find drops engine types, which have none.
    for (const TypeInfo* info : TypeRegistry::Instance().All())
        if (IsGameType(*info)) report.scenesByType[info->name];
    WorldOptions options;
    options.assetsDir = assetsDir;
    options.seed = 0;
    for (const auto& name : scenes) {
        const auto file = std::filesystem::path(assetsDir) / "scenes" / (name + ".json");
        if (!std::filesystem::exists(file)) {
            // A scene not written yet is no load error: it only makes the report unenforced, while
            // an entry in errors fails the check.
            report.missingScenes.push_back(name);
            continue;
        }
        World world(options);
        std::string error;
        auto scene = SceneLoader::Build(world, file.string(), error);
        if (!scene) {
            report.errors.push_back(error);
            continue;
        }
        // TypesIn returns a set, so a scene with five objects of one type is listed once for it.
        for (const auto& type : TypesIn(*scene))
            if (auto it = report.scenesByType.find(type); it != report.scenesByType.end())
                it->second.push_back(name);
        // The loop walks a copy of the root list, so it does not depend on that list staying
        // unchanged while trees are discarded.
        for (GameObject* root : std::vector<GameObject*>(scene->roots()))
            world.construction().DiscardTree(*root);
    }
    for (const auto& [type, users] : report.scenesByType)
        if (users.empty() && !OutsideScenes().count(type)) report.unusedTypes.push_back(type);
    return report;
}

std::string SceneCoverage::Format(const Report& report) {
    std::string out = "component types of the game and the scenes that use them:\n";
    for (const auto& [type, users] : report.scenesByType) {
        const auto outside = OutsideScenes().find(type);
        // Actual users win over the exemption reason; "-" marks a type with neither, the same ones
        // Check puts in unusedTypes.
        const std::string where = !users.empty()                     ? Joined(users)
                                  : outside != OutsideScenes().end() ? "(" + outside->second + ")"
                                                                     : "-";
        out += "  " + type + ": " + where + "\n";
    }
    for (const auto& e : report.errors) out += "not loaded: " + e + "\n";
    out += report.unusedTypes.empty()
               ? std::string("every component type is used by a scene of the game\n")
               : "used by no scene of the game: " + Joined(report.unusedTypes) + "\n";
    if (!report.enforced())
        out += "report only until these scenes exist: " + Joined(report.missingScenes) + "\n";
    return out;
}

}  // namespace hw
