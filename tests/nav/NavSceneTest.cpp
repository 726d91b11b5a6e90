#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "NavFixtures.h"
#include "platform/core/World.h"
#include "platform/nav/NavModule.h"

namespace hw {
namespace {

using test::Options;
using test::TempDir;

TEST(NavSceneSettings, NavigationBlockOverTheDefaults) {
    World world(Options());
    const NavBakeSettings d;
    struct Case {
        const char* name;
        const char* settings;
        float agentRadius, agentHeight, maxClimb, maxSlope, cellSize;
        const char* diag;  // expected on the diagnostic channel, or null
    };
    const Case cases[] = {
        {"no block", R"({ "ambient": [0, 0, 0] })", d.agentRadius, d.agentHeight, d.maxClimb,
         d.maxSlope, d.cellSize, nullptr},
        {"every key",
         R"({ "navigation": { "agentRadius": 0.4, "agentHeight": 1.6, "maxClimb": 0.2,
                                "maxSlope": 30, "cellSize": 0.2, "cellHeight": 0.1 } })",
         0.4f, 1.6f, 0.2f, 30, 0.2f, nullptr},
        {"not a number", R"({ "navigation": { "agentRadius": "wide", "maxSlope": 40 } })",
         d.agentRadius, d.agentHeight, d.maxClimb, 40, d.cellSize,
         "\"agentRadius\" must be a number"},
        {"misspelt key", R"({ "navigation": { "agentRaduis": 0.5 } })", d.agentRadius,
         d.agentHeight, d.maxClimb, d.maxSlope, d.cellSize, "unknown key \"agentRaduis\""},
        {"not an object", R"({ "navigation": 3 })", d.agentRadius, d.agentHeight, d.maxClimb,
         d.maxSlope, d.cellSize, "\"navigation\" must be an object"},
    };
    for (const Case& c : cases) {
        world.log().Clear();
        const NavBakeSettings s = NavModule::BakeSettingsFor(nlohmann::json::parse(c.settings));
        EXPECT_EQ(s.agentRadius, c.agentRadius) << c.name;
        EXPECT_EQ(s.agentHeight, c.agentHeight) << c.name;
        EXPECT_EQ(s.maxClimb, c.maxClimb) << c.name;
        EXPECT_EQ(s.maxSlope, c.maxSlope) << c.name;
        EXPECT_EQ(s.cellSize, c.cellSize) << c.name;
        if (c.diag)
            EXPECT_TRUE(world.log().ContainsDiag(c.diag)) << c.name;
        else
            EXPECT_TRUE(world.log().lines().empty()) << c.name;
    }
}

TEST(NavSceneSettings, WalkableLayersFromTheProject) {
    World world(Options());
    std::filesystem::create_directories(TempDir());
    const std::string path = (TempDir() / "project.json").string();
    std::ofstream(path) << R"({ "layers": { "Default": 0, "Tool": 9, "Door": 11 },
                                "walkableLayers": ["Default", "Door", 9, "Attic", 40] })";
    ProjectSettings project;
    ASSERT_EQ(project.Load(path), "");
    EXPECT_EQ(NavModule::WalkableLayers(project), (1u << 0) | (1u << 9) | (1u << 11));
    EXPECT_TRUE(world.log().ContainsDiag("\"Attic\""));
    EXPECT_TRUE(world.log().ContainsDiag("40"));

    EXPECT_EQ(NavModule::WalkableLayers(ProjectSettings{}), ~0u) << "none named: every layer";
    // The game's own project walks on its floors and door leaves.
    EXPECT_EQ(NavModule::WalkableLayers(world.project()),
              (1u << world.project().NameToLayer("Default")) |
                  (1u << world.project().NameToLayer("Door")));
}

}  // namespace
}  // namespace hw
