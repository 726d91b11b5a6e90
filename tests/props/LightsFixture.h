#pragma once
// A World with lights carrying one behaviour each, driven to chosen game times.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Light.h"

namespace ward::test {

inline hw::WorldOptions SeededOptions(uint32_t seed = 1) {
    hw::WorldOptions o;
    o.seed = seed;
    o.dataDir = testing::TempDir() + "hw-props-data";
    return o;
}

struct LightsFixture : ::testing::Test {
    hw::World world{SeededOptions()};

    // A white light (unless told otherwise) with behaviour B, configured before its first frame.
    template <class B>
    B& Make(const std::function<void(B&)>& configure = {}, hw::Color color = hw::Color::white()) {
        hw::GameObject& go = world.CreateGameObject(std::string("Light"));
        go.AddComponent<hw::Light>().color = color;
        B& b = go.AddComponent<B>();
        if (configure) configure(b);
        return b;
    }
    // Frames of `frame` s until the game time reaches `t`.
    void RunUntil(double t, double frame = 1.0 / 60) {
        while (world.time().time() < t - 1e-9) world.Step(frame);
    }
    // One frame that lands exactly on game time `t`.
    void JumpTo(double t) { world.Step(t - world.time().time()); }
    template <class B>
    static hw::Light& LightOf(B& b) {
        return *b.template GetComponent<hw::Light>();
    }
    // The factor on a white light.
    template <class B>
    static float Factor(B& b) {
        return LightOf(b).color.r;
    }
};

}  // namespace ward::test
