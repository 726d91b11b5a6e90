/*
 * Replaces the loaded scenes while leaving the persistent one alone, either immediately or when
 * CarryOutRequests runs. All loads meet in LoadFrom, which builds the new scene first and tears
 * down the old ones only if that succeeded. Deferred loads pass through LoadAtFrameEnd, which also
 * stores and logs a failure.
 */
#include "platform/core/SceneSwitcher.h"

#include "platform/core/ObjectLifecycle.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

namespace hw {

SceneSwitcher::SceneSwitcher(World& world, ObjectLifecycle& lifecycle)
    : world_(world),
      lifecycle_(lifecycle),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", "", true)) {
    // activeScene() takes the last element, so scenes_ must never be left empty between calls.
    scenes_.push_back(std::make_unique<Scene>("Untitled", ""));
}

void SceneSwitcher::RegisterPath(const std::string& name, const std::string& path) {
    scenePaths_[name] = path;
}

// A file path is used as it is, then a registered name, then the default place: "Level1" becomes
// scenes/Level1.json under the assets directory.
std::string SceneSwitcher::PathOf(const std::string& nameOrPath) const {
    if (nameOrPath.size() > 5 && nameOrPath.ends_with(".json")) return nameOrPath;
    if (auto it = scenePaths_.find(nameOrPath); it != scenePaths_.end()) return it->second;
    return world_.assetsDir() + "/scenes/" + nameOrPath + ".json";
}

std::string SceneSwitcher::LoadNow(const std::string& nameOrPath) {
    if (nameOrPath.ends_with(".json")) return LoadFileNow(nameOrPath);
    return LoadFrom(PathOf(nameOrPath), false);
}

std::string SceneSwitcher::LoadFileNow(const std::string& path) {
    return LoadFrom(path, true);
}

std::string SceneSwitcher::LoadFrom(const std::string& path, bool registerPath) {
    World::Scope scope(world_);
    std::string error;
    std::unique_ptr<Scene> scene = SceneLoader::Build(world_, path, error);
    if (!scene) return error;
    if (registerPath) RegisterPath(scene->name(), path);
    // Old objects are destroyed before scenes_.clear() frees the scenes they belong to.
    UnloadScenes();
    scenes_.clear();
    scenes_.push_back(std::move(scene));
    Scene& active = *scenes_.back();
    // A root's Awake may move it to the persistent scene (the settings object does), which
    // would shift the next root past an index.
    const std::vector<GameObject*> roots = active.roots();
    for (GameObject* root : roots) lifecycle_.ActivateTree(*root);
    world_.ForEachModule([&](WorldModule& m) { m.SceneLoaded(active); });
    return {};
}

void SceneSwitcher::UnloadScenes() {
    for (auto& s : scenes_) {
        world_.ForEachModule([&](WorldModule& m) { m.SceneUnloading(*s); });
        // Loops over a copy, so changes to the scene's root list during Destroy cannot upset the
        // iteration.
        for (GameObject* root : std::vector<GameObject*>(s->roots())) lifecycle_.Destroy(*root);
    }
    lifecycle_.ProcessDestroys();
}

void SceneSwitcher::DestroyAll() {
    for (auto& s : scenes_)
        for (GameObject* root : std::vector<GameObject*>(s->roots())) lifecycle_.Destroy(*root);
    for (GameObject* root : std::vector<GameObject*>(persistent_->roots()))
        lifecycle_.Destroy(*root);
    lifecycle_.ProcessDestroys();
}

void SceneSwitcher::RequestLoad(const std::string& nameOrPath) {
    requestedLoad_ = nameOrPath;
}

std::shared_ptr<AsyncLoad> SceneSwitcher::RequestAsyncLoad(const std::string& nameOrPath) {
    asyncLoad_ = std::make_shared<AsyncLoad>();
    asyncLoad_->scene = nameOrPath;
    asyncFrames_ = 0;
    return asyncLoad_;
}

std::string SceneSwitcher::LoadAtFrameEnd(const std::string& nameOrPath) {
    std::string err = LoadNow(nameOrPath);
    if (!err.empty()) {
        loadError_ = err;
        Log::Diag("scene load failed: " + err);
    }
    return err;
}

void SceneSwitcher::CarryOutRequests() {
    if (requestedLoad_) {
        std::string name = *requestedLoad_;
        // Cleared before loading, so a request made while the new scene wakes is kept for the next
        // call.
        requestedLoad_.reset();
        asyncLoad_.reset();  // a single-mode load replaces a background one
        LoadAtFrameEnd(name);
        return;
    }
    if (!asyncLoad_) return;
    // A background load shows progress over a few frames, then swaps scenes.
    constexpr int kFrames = 3;
    // The first two calls report 0.3 and 0.6; the third performs the whole load.
    ++asyncFrames_;
    if (asyncFrames_ < kFrames) {
        asyncLoad_->progress = 0.9f * static_cast<float>(asyncFrames_) / kFrames;
        return;
    }
    // The local pointer keeps the handle alive while the member is free for a new request made
    // during the load.
    auto load = asyncLoad_;
    asyncLoad_.reset();
    load->error = LoadAtFrameEnd(load->scene);
    load->progress = 1.0f;
    // Set on failure too, so a waiting caller has to look at error to tell the outcomes apart.
    load->isDone = true;
}

}  // namespace hw
