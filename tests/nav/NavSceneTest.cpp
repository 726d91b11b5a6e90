/*
 * Writes scenes and projects as JSON into a temporary directory, loads them and checks the
 * navigation that results. A load leaves its mesh behind the static Navigation calls, so the tests
 * load first and then ask for the current mesh, paths or log messages. The scenes vary one thing
 * at a time: a collider's layer, whether it is static, its size, or a value in the navigation
 * block. Two of the settings tests skip the bake and check the conversion from JSON directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "NavFixtures.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavModule.h"
#include "platform/nav/Navigation.h"

namespace hw {
namespace {

using test::kWallEndX;
using test::Options;
using test::TempDir;

// Writing to a name used before replaces that file, which the loops below rely on when they load
// one variant after another.
std::string WriteScene(const std::string& file, const std::string& text) {
    std::filesystem::create_directories(TempDir());
    const std::string path = (TempDir() / file).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the path is handed to a loader.
    std::ofstream(path) << text;
    return path;
}

// The walled floor of the other nav tests as static box colliders, an island beyond the
// wall's open end, a ledge on a layer nobody walks on, and in the gap round the wall a
// crate with a body and a trigger curtain, which must stay out of the mesh. The agents of
// this level are wider than the default.
const char* kLevel = R"({ "scene": "NavLevel",
  "settings": { "navigation": { "agentRadius": 0.5, "agentHeight": 1.8, "maxClimb": 0.35,
                                "maxSlope": 45 } },
  "objects": [
    { "name": "Floor", "static": true, "position": [0, -0.1, 0],
      "components": [ { "type": "BoxCollider", "size": [10, 0.2, 10] } ] },
    { "name": "Wall", "static": true, "position": [-1, 1, 0],
      "components": [ { "type": "BoxCollider", "size": [8, 2, 0.2] } ] },
    { "name": "Island", "static": true, "position": [10, -0.1, 0],
      "components": [ { "type": "BoxCollider", "size": [4, 0.2, 4] } ] },
    { "name": "Ledge", "static": true, "layer": "Enemies", "position": [0, -0.1, 10],
      "components": [ { "type": "BoxCollider", "size": [4, 0.2, 4] } ] },
    { "name": "Crate", "position": [4, 0.5, 0],
      "components": [ { "type": "BoxCollider" }, { "type": "Rigidbody" } ] },
    { "name": "Curtain", "position": [4, 1, 0],
      "components": [ { "type": "BoxCollider", "size": [2, 2, 0.2], "isTrigger": true } ] },
    { "name": "Zombie", "position": [0, 0, -3],
      "components": [ { "type": "NavAgent", "stoppingDistance": 0.5 } ] }
  ] })";

// The wall covers x from -5 to 3 on a floor that ends at x = 5, so the one way round it is a gap 2
// m wide. An agent radius of 0.5 m taken from both sides leaves about 1 m, and the crate and the
// curtain stand in the middle of that.
TEST(NavScene, BakesAtLoadFromTheStaticCollidersOnWalkableLayers) {
    World world(Options());
    ASSERT_EQ(world.LoadSceneNow(WriteScene("NavLevel.json", kLevel)), "");
    EXPECT_TRUE(world.log().ContainsDiag("nav: scene \"NavLevel\": "));
    EXPECT_TRUE(world.log().ContainsDiag(" polygons, "));
    ASSERT_NE(Navigation::CurrentMesh(), nullptr);
    // This value comes from the scene's settings block, so it shows that the block reached the
    // bake. 0.5 has an exact float form, which makes plain equality sound.
    EXPECT_EQ(Navigation::CurrentMesh()->settings().agentRadius, 0.5f);

    NavPath path;
    ASSERT_TRUE(Navigation::CalculatePath({0, 0, -3}, {0, 0, 3}, path));
    EXPECT_EQ(path.status, NavPathStatus::Complete) << "the crate or the curtain was baked in";
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        // Finds where a leg crosses the wall's line z = 0 by interpolating x: from (3, -1) to (4,
        // 1) the crossing is at 3 + 1 * 1 / 2 = 3.5. The ends lie on different sides, so the
        // divisor cannot be zero. The 0.45 allows 5 cm of slack on the 0.5 m radius.
        if ((a.z < 0) != (b.z < 0)) {
            EXPECT_GT(a.x + (b.x - a.x) * (0 - a.z) / (b.z - a.z), kWallEndX + 0.45f)
                << "passes the wall's end closer than the scene's agent radius";
        }
    }
    // The island begins at x = 8, 3 m past the floor's edge. It has mesh of its own, so the target
    // is found but not reached, and the path is partial.
    Navigation::CalculatePath({0, 0, -3}, {10, 0, 0}, path);
    EXPECT_EQ(path.status, NavPathStatus::Partial) << "island";
    // Here the target has no mesh near it, since the ledge was left out and the floor ends 5 m
    // short. That gives an invalid path where the island gave a partial one.
    Navigation::CalculatePath({0, 0, -3}, {0, 0, 10}, path);
    EXPECT_EQ(path.status, NavPathStatus::Invalid) << "the ledge is on a layer nobody walks on";

    NavAgent* zombie = world.Find("Zombie")->GetComponent<NavAgent>();
    ASSERT_TRUE(zombie->SetDestination({0, 0, 3}));
    // The agent has settled by the end of these steps: what remains equals the scene's stopping
    // distance of 0.5. The check on z shows that it got round the wall and did not stop on the
    // near side.
    world.Steps(600);
    EXPECT_NEAR(zombie->remainingDistance(), 0.5f, 1e-3f);
    EXPECT_GT(zombie->transform().position().z, 0);

    // The next scene has nothing to walk on: no mesh is left over from this one.
    ASSERT_EQ(world.LoadSceneNow(WriteScene("Empty.json", R"({ "scene": "Empty", "objects": [
        { "name": "Lamp" } ] })")),
              "");
    // A scene without static colliders loads without error, so the missing mesh shows up as a null
    // pointer and a log message, and path queries return false.
    EXPECT_EQ(Navigation::CurrentMesh(), nullptr);
    EXPECT_TRUE(world.log().ContainsDiag("nav: scene \"Empty\": no static colliders"));
    EXPECT_FALSE(Navigation::CalculatePath({0, 0, -3}, {0, 0, 3}, path));
}

// A floor split along z = 0 by a wall with a doorway of `width` round x = 0, closed by a
// 0.1 m leaf; `leaf` gives the leaf object's extra keys (layer, static).
std::string DoorwayScene(float width, const std::string& leaf) {
    // With a doorway of 0.9 a wall piece is (10 - 0.9) / 2 = 4.55 long and centred at (0.9 + 4.55)
    // / 2 = 2.725, so it runs from 0.45 to the floor's edge at 5. The left piece gets its minus
    // sign from the text, so the centre must stay positive.
    const float post = (10 - width) / 2;  // each wall piece, from the floor's edge
    const std::string w = std::to_string(width), p = std::to_string(post),
                      px = std::to_string((width + post) / 2);
    // The extra keys are pasted in as they are, between the position and the components, so they
    // must be empty or end with a comma.
    return R"({ "scene": "Doorway", "objects": [
    { "name": "Floor", "static": true, "position": [0, -0.1, 0],
      "components": [ { "type": "BoxCollider", "size": [10, 0.2, 10] } ] },
    { "name": "WallLeft", "static": true, "position": [-)" +
           px + R"(, 1, 0],
      "components": [ { "type": "BoxCollider", "size": [)" +
           p + R"(, 2, 0.2] } ] },
    { "name": "WallRight", "static": true, "position": [)" +
           px + R"(, 1, 0],
      "components": [ { "type": "BoxCollider", "size": [)" +
           p + R"(, 2, 0.2] } ] },
    { "name": "Leaf", "position": [0, 1, 0], )" +
           leaf + R"(
      "components": [ { "type": "BoxCollider", "size": [)" +
           w + R"(, 2, 0.1] } ] } ] })";
}

// The leaf fills the doorway from side to side, so a complete path proves that it was left out of
// the bake. The last test here expects Door among the project's walkable layers, so the layer mask
// alone does not explain why a static leaf on it stays out.
TEST(NavScene, ClosedDoorLeavesAndMovableCollidersStayOutOfTheBake) {
    struct Case {
        const char* name;
        float width;
        const char* leaf;
        NavPathStatus expected;
    };
    // The shut doorway expects a partial path, not an invalid one: the far half of the floor still
    // has mesh, it just cannot be reached.
    const Case cases[] = {
        {"door layer 0.9 m", 0.9f, R"("layer": "Door", "static": true,)", NavPathStatus::Complete},
        {"door layer 1.2 m", 1.2f, R"("layer": "Door", "static": true,)", NavPathStatus::Complete},
        {"not static 0.9 m", 0.9f, "", NavPathStatus::Complete},
        {"not static 1.2 m", 1.2f, "", NavPathStatus::Complete},
        // A static solid on a walkable layer is a wall: the doorway is shut.
        {"static wall 1.2 m", 1.2f, R"("static": true,)", NavPathStatus::Partial},
    };
    for (const Case& c : cases) {
        World world(Options());
        ASSERT_EQ(world.LoadSceneNow(WriteScene("Doorway.json", DoorwayScene(c.width, c.leaf))), "")
            << c.name;
        ASSERT_NE(Navigation::CurrentMesh(), nullptr) << c.name;
        NavPath path;
        Navigation::CalculatePath({0, 0, -3}, {0, 0, 3}, path);
        EXPECT_EQ(path.status, c.expected) << c.name;
        // The corners are checked for complete paths, the ones that go through the doorway. For a
        // width of 0.9 they must stay within 0.45 of the middle.
        if (c.expected != NavPathStatus::Complete) continue;
        // Straight through the doorway, not round some gap elsewhere.
        for (const Vector3& corner : path.corners)
            EXPECT_LT(std::fabs(corner.x), c.width / 2) << c.name;
    }
}

// Expected values for keys a scene leaves out are read from a default NavBakeSettings, so changing
// a default does not break this test.
TEST(NavSceneSettings, NavigationBlockOverTheDefaults) {
    World world(Options());
    const NavBakeSettings d;
    // The last two members have defaults so that a case can omit them.
    struct Case {
        const char* name;
        const char* settings;
        float agentRadius, agentHeight, maxClimb, maxSlope, cellSize;
        NavPartition partition = NavPartition::Watershed;
        float detailSampleDistance = NavBakeSettings{}.detailSampleDistance;
    };
    const Case cases[] = {
        {"no block", R"({ "ambient": [0, 0, 0] })", d.agentRadius, d.agentHeight, d.maxClimb,
         d.maxSlope, d.cellSize},
        {"every key",
         R"({ "navigation": { "agentRadius": 0.4, "agentHeight": 1.6, "maxClimb": 0.2,
                                "maxSlope": 30, "cellSize": 0.2, "cellHeight": 0.1,
                                "partition": "monotone", "detailSampleDistance": 0 } })",
         0.4f, 1.6f, 0.2f, 30, 0.2f, NavPartition::Monotone, 0},
        {"watershed by name", R"({ "navigation": { "partition": "watershed" } })", d.agentRadius,
         d.agentHeight, d.maxClimb, d.maxSlope, d.cellSize, NavPartition::Watershed},
        {"some keys", R"({ "navigation": { "maxSlope": 40 } })", d.agentRadius, d.agentHeight,
         d.maxClimb, 40, d.cellSize},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case, so that a key read in one cannot carry over into the next.
        SceneSettings scene;
        std::string error;
        ASSERT_TRUE(SceneSettings::Read(nlohmann::json::parse(c.settings), scene, error)) << error;
        // The comparisons below are exact: 0.4 read from JSON narrows to the same float as the
        // literal 0.4f.
        const NavBakeSettings s = NavModule::BakeSettingsFor(scene.navigation);
        EXPECT_EQ(s.agentRadius, c.agentRadius) << c.name;
        EXPECT_EQ(s.agentHeight, c.agentHeight) << c.name;
        EXPECT_EQ(s.maxClimb, c.maxClimb) << c.name;
        EXPECT_EQ(s.maxSlope, c.maxSlope) << c.name;
        EXPECT_EQ(s.cellSize, c.cellSize) << c.name;
        EXPECT_EQ(s.partition, c.partition) << c.name;
        EXPECT_EQ(s.detailSampleDistance, c.detailSampleDistance) << c.name;
    }
    // A wrong value is a load error naming the field, no longer a silent default.
    for (const char* bad :
         {R"({ "navigation": { "agentRadius": "wide" } })",
          R"({ "navigation": { "agentRaduis": 0.5 } })", R"({ "navigation": 3 })"}) {
        SceneSettings scene;
        std::string error;
        EXPECT_FALSE(SceneSettings::Read(nlohmann::json::parse(bad), scene, error)) << bad;
        // The three inputs are a value of the wrong type, a misspelt key and a block that is not
        // an object. The last has no field to name, so the test looks for the part of the path
        // they share.
        EXPECT_NE(error.find("settings.navigation"), std::string::npos) << bad << ": " << error;
    }
}

// Values that once crashed the bake or exhausted memory; every one is refused by name.
TEST(NavSceneSettings, OutOfRangeValuesFailTheLoadNamingTheSetting) {
    struct Case {
        const char* navigation;
        const char* field;
    };
    // Several settings are tried beyond both ends of their range, and the partition with an
    // unknown name as well as a wrong type.
    const Case cases[] = {
        {R"("cellSize": 1e30)", "cellSize"},
        {R"("cellSize": 0.0005)", "cellSize"},
        {R"("cellSize": 0)", "cellSize"},
        {R"("cellHeight": 1e-7)", "cellHeight"},
        {R"("agentHeight": 0)", "agentHeight"},
        {R"("agentRadius": 1e9)", "agentRadius"},
        {R"("maxClimb": 100)", "maxClimb"},
        {R"("maxSlope": 90)", "maxSlope"},
        {R"("maxSlope": -1)", "maxSlope"},
        {R"("partition": "spiral")", "partition"},
        {R"("partition": 1)", "partition"},
        {R"("detailSampleDistance": -1)", "detailSampleDistance"},
        {R"("detailSampleDistance": 1e9)", "detailSampleDistance"},
    };
    for (const Case& c : cases) {
        World world(Options());
        // The floor is valid and static, so the setting under test is what stops the load. These
        // cases go through a full scene load to show that the error reaches its caller.
        const std::string scene =
            std::string(R"({ "scene": "Bad", "settings": { "navigation": { )") + c.navigation +
            R"( } }, "objects": [
            { "name": "Floor", "static": true,
              "components": [ { "type": "BoxCollider", "size": [10, 0.2, 10] } ] } ] })";
        const std::string error = world.LoadSceneNow(WriteScene("BadNav.json", scene));
        // A load that succeeded would return an empty string, in which the search finds nothing,
        // so that fails here too.
        EXPECT_NE(error.find(std::string("settings.navigation.") + c.field), std::string::npos)
            << c.navigation << ": " << error;
    }
}

// Unlike a bad setting, a collider that is too large does not fail the load: the scene comes up
// without a mesh and the log names the object. The floor could be baked by itself, yet no partial
// mesh is made from it.
TEST(NavScene, ColliderBeyondTheBakesReachIsNamedAndLeavesNoMesh) {
    World world(Options());
    ASSERT_EQ(world.LoadSceneNow(WriteScene("Huge.json", R"({ "scene": "Huge", "objects": [
        { "name": "Floor", "static": true,
          "components": [ { "type": "BoxCollider", "size": [10, 0.2, 10] } ] },
        { "name": "Slab", "static": true,
          "components": [ { "type": "BoxCollider", "size": [1e10, 1, 1e10] } ] } ] })")),
              "");
    EXPECT_EQ(Navigation::CurrentMesh(), nullptr);
    EXPECT_TRUE(world.log().ContainsDiag("collider of \"Slab\" reaches beyond"));
}

TEST(NavSceneSettings, WalkableLayersFromTheProject) {
    // The world comes first because its log is where the messages about unusable layers are looked
    // up.
    World world(Options());
    std::filesystem::create_directories(TempDir());
    const std::string path = (TempDir() / "project.json").string();
    std::ofstream(path) << R"({ "layers": { "Default": 0, "Tool": 9, "Door": 11 },
                                "walkableLayers": ["Default", "Door", 9, "Attic", 40] })";
    ProjectSettings project;
    ASSERT_EQ(project.Load(path), "");
    // Layers may be given by name or by number: Default, Door and 9 set bits 0, 11 and 9, which
    // makes 1 + 2048 + 512 = 2561. Attic is not among the project's layers and 40 does not fit a
    // 32-bit mask, so they add nothing and are reported.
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
