#pragma once
#include <string>
#include <vector>

#include "platform/core/SceneSettings.h"

namespace hw {

class GameObject;

// One loaded scene: its root objects in order and its settings (ambient, fog, navigation),
// which the render and navigation layers read.
class Scene {
public:
    Scene(std::string name, std::string path, bool persistent = false)
        : name_(std::move(name)), path_(std::move(path)), persistent_(persistent) {}
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    const SceneSettings& settings() const { return settings_; }
    void SetSettings(SceneSettings s) { settings_ = std::move(s); }
    bool isPersistent() const { return persistent_; }

private:
    friend class ObjectLifecycle;
    std::string name_;
    std::string path_;
    std::vector<GameObject*> roots_;
    SceneSettings settings_;
    bool persistent_ = false;
};

}  // namespace hw
