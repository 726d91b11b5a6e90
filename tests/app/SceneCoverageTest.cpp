#include <gtest/gtest.h>

#include <algorithm>

#include "app/SceneCoverage.h"
#include "support/TempFolder.h"

namespace hw {
namespace {

bool Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// A level that holds the doors itself and the zombie through a prefab, and a fixture
// beside it with a drawer that is not a scene of the game.
class SceneCoverageTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::WriteFile(assets_, "prefabs/Walker.json",
                        R"({ "name": "Walker", "components": [ { "type": "Enemy" } ] })");
        test::WriteFile(assets_, "scenes/Level_A.json", R"({ "scene": "Level_A", "objects": [
            { "name": "Door", "components": [ { "type": "objDoor" } ] },
            { "name": "Objects", "children": [ { "name": "Z", "prefab": "Walker" } ] },
            { "name": "Off", "active": false, "components": [ { "type": "objDoor" } ] } ] })");
        test::WriteFile(assets_, "scenes/Fixture.json", R"({ "scene": "Fixture", "objects": [
            { "name": "Drawer", "components": [ { "type": "objDrawer" } ] } ] })");
    }
    SceneCoverage::Report Check(const std::vector<std::string>& scenes) {
        return SceneCoverage::Check(assets_.path().string(), scenes);
    }
    test::TempFolder assets_;
};

TEST_F(SceneCoverageTest, CountsTypesInPrefabsAndInactiveObjectsOncePerScene) {
    const auto report = Check({"Level_A"});
    EXPECT_EQ(report.scenesByType.at("objDoor"), std::vector<std::string>{"Level_A"});
    EXPECT_EQ(report.scenesByType.at("Enemy"), std::vector<std::string>{"Level_A"});
    // Only the game's own types are listed, not the engine's.
    EXPECT_EQ(report.scenesByType.count("BoxCollider"), 0u);
    EXPECT_TRUE(Has(report.unusedTypes, "objDrawer"));
    EXPECT_FALSE(Has(report.unusedTypes, "objDoor"));
    // The developer-mode mouse look is added by the player's code, never held by a scene.
    EXPECT_FALSE(Has(report.unusedTypes, "EditorMouseLook"));
    EXPECT_NE(SceneCoverage::Format(report).find("used by no scene of the game: "),
              std::string::npos);
}

TEST_F(SceneCoverageTest, UnusedTypesFailOnlyOnceEverySceneExists) {
    const auto incomplete = Check({"Level_A", "Level_B"});
    EXPECT_EQ(incomplete.missingScenes, std::vector<std::string>{"Level_B"});
    EXPECT_FALSE(incomplete.enforced());
    EXPECT_TRUE(incomplete.passed());
    EXPECT_NE(
        SceneCoverage::Format(incomplete).find("report only until these scenes exist: Level_B"),
        std::string::npos);

    const auto complete = Check({"Level_A", "Fixture"});
    EXPECT_TRUE(complete.enforced());
    EXPECT_FALSE(complete.passed());  // the game defines many more types than these two use
}

TEST_F(SceneCoverageTest, ASceneThatDoesNotLoadFailsTheCheckAndIsNamed) {
    test::WriteFile(assets_, "scenes/Level_B.json", R"({ "scene": "Level_B", "objects": [
        { "name": "Thing", "components": [ { "type": "NoSuchType" } ] } ] })");
    const auto report = Check({"Level_A", "Level_B", "Level_C"});
    EXPECT_FALSE(report.passed());
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("Level_B.json"), std::string::npos) << report.errors[0];
}

}  // namespace
}  // namespace hw
