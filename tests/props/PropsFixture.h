#pragma once
// Helpers for the house-prop tests: key presses, clips, and the one-shot sounds they play.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "props/LightsFixture.h"

namespace ward::test {

// A quiet clip that lasts `seconds`, so the one-shot objects playing it stay countable.
inline std::shared_ptr<hw::AudioClip> Clip(const std::string& name, double seconds = 5) {
    return std::make_shared<hw::AudioClip>(
        name, 8000, 1, std::vector<float>(static_cast<size_t>(seconds * 8000), 0.01f));
}

// Presses and releases a key over two frames.
inline void Press(hw::World& world, hw::KeyCode key) {
    hw::InputFeed& feed = world.Module<hw::InputSystem>().feed();
    feed.Key(key, true);
    world.Step();
    feed.Key(key, false);
    world.Step();
}

// The one-shot sound objects that play `clip`.
inline std::vector<hw::AudioSource*> PlayedAtPoint(hw::World& world,
                                                   const std::shared_ptr<hw::AudioClip>& clip) {
    std::vector<hw::AudioSource*> found;
    for (hw::AudioSource* s : world.FindObjectsOfType<hw::AudioSource>())
        if (s->clip == clip && s->destroyWhenDone()) found.push_back(s);
    return found;
}

}  // namespace ward::test
