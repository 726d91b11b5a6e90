#pragma once
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Scene.h"

namespace hw {

class ObjectLifecycle;
class World;

// A background scene load: progress over frames, done once its scene is active.
struct AsyncLoad {
    std::string scene;
    float progress = 0;
    bool isDone = false;
    std::string error;
};

// The loaded scenes, the persistent scene, and the scene changes: at once, at the end of
// the frame, or in the background over a few frames.
class SceneSwitcher {
public:
    SceneSwitcher(World& world, ObjectLifecycle& lifecycle);

    Scene& activeScene() { return *scenes_.back(); }
    Scene& persistentScene() { return *persistent_; }
    const Scene& persistentScene() const { return *persistent_; }
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return scenes_; }

    // Loads now, replacing the loaded scenes; returns an error message, empty on success.
    std::string LoadNow(const std::string& nameOrPath);
    // The same for a scene file at `path`, whatever its extension.
    std::string LoadFileNow(const std::string& path);
    void RequestLoad(const std::string& nameOrPath);
    std::shared_ptr<AsyncLoad> RequestAsyncLoad(const std::string& nameOrPath);
    // Carries out a requested load; runs at the end of each frame.
    void CarryOutRequests();
    void RegisterPath(const std::string& name, const std::string& path);
    std::string PathOf(const std::string& nameOrPath) const;
    const std::string& loadError() const { return loadError_; }

    // Destroys every object of every scene, the persistent one included.
    void DestroyAll();

private:
    std::string LoadFrom(const std::string& path, bool registerPath);
    void UnloadScenes();
    std::string LoadAtFrameEnd(const std::string& nameOrPath);

    World& world_;
    ObjectLifecycle& lifecycle_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    std::unordered_map<std::string, std::string> scenePaths_;
    std::optional<std::string> requestedLoad_;
    std::shared_ptr<AsyncLoad> asyncLoad_;
    int asyncFrames_ = 0;
    std::string loadError_;
};

}  // namespace hw
