/*
 * Checks that a world module created inside another module's hook, and sorted ahead of it, does
 * not make that hook run twice in a frame.
 */
#include <gtest/gtest.h>

#include "support/Probe.h"

namespace hw {
namespace {

// Created by another module's hook; sorts before it.
class LateModule : public WorldModule {
public:
    using WorldModule::WorldModule;
    int order() const override { return -10; }
};

class Counting : public WorldModule {
public:
    using WorldModule::WorldModule;
    int renders = 0;
    void RenderStep() override {
        ++renders;
        // Inserting a module ahead of this one shifts its place, so a plain walk by index would
        // reach it again.
        world().Module<LateModule>();
    }
};

TEST(ModuleHooks, AModuleCreatedInsideAHookDoesNotRepeatTheOthers) {
    World world(test::TestOptions());
    Counting& c = world.Module<Counting>();
    world.Step();
    EXPECT_EQ(c.renders, 1);
    world.Step();
    EXPECT_EQ(c.renders, 2);
}

}  // namespace
}  // namespace hw
