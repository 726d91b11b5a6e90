#pragma once
// Small level stand-ins for the interaction tests: a manager at a chosen stage, an item
// tray, and the objects under test, driven frame by frame.
#include <gtest/gtest.h>

#include <string>

#include "interaction/objItem.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "support/PlayerRig.h"

namespace ward::test {

// The manager (no stage director, so no stage routine runs) at `stage`, the item tray and
// `objects`, without a player rig.
inline std::string InteractionLevel(const std::string& objects, int stage = 1) {
    return R"({ "scene": "InteractionTest", "objects": [
        { "name": "Management", "tag": "Management",
          "components": [ { "type": "Management", "Stage": )" +
           std::to_string(stage) + R"( } ] },
        { "name": "ItemTray", "tag": "ItemTray" } )" +
           (objects.empty() ? "" : ", " + objects) + "] }";
}

struct InteractionWorld : SceneWorld {
    explicit InteractionWorld(const std::string& objects, int stage = 1) {
        Load(InteractionLevel(objects, stage));
        world.Step();
    }
    hw::Transform& tray() { return Object("ItemTray").transform(); }
    // Names of the clips started as one-shots on the object's audio source.
    std::vector<std::string> Sounds(const std::string& path) {
        std::vector<std::string> names;
        for (const auto& v : Get<hw::AudioSource>(path).oneShots()) names.push_back(v.clip->name());
        return names;
    }
    // An item (renderer, collider, objItem) under `parent`, awake and started.
    hw::GameObject& AddItem(const std::string& name, hw::Transform& parent) {
        hw::GameObject& item = world.CreateGameObject(name, &parent);
        item.AddComponent<hw::BoxCollider>();
        item.AddComponent<hw::MeshRenderer>();
        item.AddComponent<objItem>();
        world.Step();
        return item;
    }
    size_t Uses() { return world.log().Count("Interactable:Action"); }
};

}  // namespace ward::test
