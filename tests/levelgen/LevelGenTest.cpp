/*
 * The level generator is tested from its smallest step upwards: cutting a wall around openings,
 * turning a room description into scene JSON, and building a whole level. Mistakes in the input
 * come back as an error text that is empty on success, so tests check that text before using a
 * result. One built room is loaded into a world and probed with rays. The last test rebuilds the
 * levels in the assets folder and compares them with the stored scenes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LevelBuilder.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "support/Probe.h"

namespace levelgen {
namespace {

namespace fs = std::filesystem;

// One input to SplitWall with the pieces it must return; the description appears in failure
// messages.
struct SplitCase {
    const char* what;
    std::vector<Opening> openings;
    std::vector<WallSpan> spans;  // expected, from..to along the side, bottom..top
};

// A 6 m side, 2.8 m high.
TEST(SplitWall, CutsPiecesAroundDoorsWindowsAndGaps) {
    // An opening is given by its centre, width, height and sill. This door runs from 1.5 to 2.5
    // and leaves a lintel from 2.1 up to 2.8.
    const Opening door{"door", 2, 1, 2.1, 0};
    // Runs from 3.9 to 5.1 and from 0.9 to 2.1, so wall remains both above and below it.
    const Opening window{"window", 4.5, 1.2, 1.2, 0.9};
    const Opening edgeDoor{"door", 0.5, 1, 2.1, 0};
    const Opening fullGap{"gap", 3, 2, 2.8, 0};
    // Pieces are compared by index, so their order counts: along the side first, and at a window
    // the piece above before the one below. An opening that touches the corner or the ceiling must
    // not leave a piece of zero size.
    const std::vector<SplitCase> cases = {
        {"no opening", {}, {{0, 6, 0, 2.8}}},
        {"a door", {door}, {{0, 1.5, 0, 2.8}, {1.5, 2.5, 2.1, 2.8}, {2.5, 6, 0, 2.8}}},
        {"a door and a window, listed out of order",
         {window, door},
         {{0, 1.5, 0, 2.8},
          {1.5, 2.5, 2.1, 2.8},
          {2.5, 3.9, 0, 2.8},
          {3.9, 5.1, 2.1, 2.8},
          {3.9, 5.1, 0, 0.9},
          {5.1, 6, 0, 2.8}}},
        {"a door at the corner leaves no sliver", {edgeDoor}, {{0, 1, 2.1, 2.8}, {1, 6, 0, 2.8}}},
        {"a gap the wall's height", {fullGap}, {{0, 2, 0, 2.8}, {4, 6, 0, 2.8}}},
    };
    for (const SplitCase& c : cases) {
        std::string error;
        const std::vector<WallSpan> got = SplitWall(0, 6, 2.8, c.openings, error);
        EXPECT_EQ(error, "") << c.what;
        ASSERT_EQ(got.size(), c.spans.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].from, c.spans[i].from, 1e-9) << c.what << " piece " << i;
            EXPECT_NEAR(got[i].to, c.spans[i].to, 1e-9) << c.what << " piece " << i;
            EXPECT_NEAR(got[i].bottom, c.spans[i].bottom, 1e-9) << c.what << " piece " << i;
            EXPECT_NEAR(got[i].top, c.spans[i].top, 1e-9) << c.what << " piece " << i;
        }
    }
}

TEST(SplitWall, RefusesOpeningsThatDoNotFit) {
    // On a 6 m side 2.8 m high: a door centred at 5.8 would end at 6.3; doors at 2 and 2.8 cover
    // 1.5 to 2.5 and 2.3 to 3.3; a window 1.2 high on a sill of 1.8 ends at 3.0; a gap needs some
    // width.
    const std::vector<std::pair<std::vector<Opening>, const char*>> cases = {
        {{{"door", 5.8, 1, 2.1, 0}}, "leaves the side"},
        {{{"door", 2, 1, 2.1, 0}, {"door", 2.8, 1, 2.1, 0}}, "overlaps the one before it"},
        {{{"window", 3, 1.2, 1.2, 1.8}}, "reaches above the ceiling"},
        {{{"gap", 3, 0, 2, 0}}, "above zero"},
    };
    for (const auto& [openings, message] : cases) {
        std::string error;
        // A refusal returns no pieces at all, not the part that would have fitted.
        EXPECT_TRUE(SplitWall(0, 6, 2.8, openings, error).empty()) << message;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(BuildRoom, NamesTheRoomAndKeyOfAMistake) {
    // An unknown key is an error and not ignored; otherwise a misspelt height would quietly leave
    // the room at its default.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"name": "Hall", "min": [0, 0], "max": [4, 4], "heigth": 3})",
         "unknown key \"heigth\""},
        {R"({"name": "Hall", "min": [0, 0]})", "max: expected [x, z]"},
        {R"({"name": "Hall", "min": [0, 0], "max": [4, 4],
             "openings": [{"side": "up", "at": 1}]})",
         "side \"up\""},
        {R"({"name": "Hall", "min": [0, 0], "max": [4, 4], "open": ["east"],
             "openings": [{"side": "east", "at": 1}]})",
         "open east side has openings"},
        {R"({"name": "Hall", "min": [0, 0], "max": [4, 4],
             "openings": [{"side": "north", "at": 3.8}]})",
         "on the north side: the opening at 3.8"},
    };
    for (const auto& [text, message] : cases) {
        std::string error;
        // On a mistake the result is null JSON. The error must carry the room's name as well as
        // the detail, since a level may hold many rooms.
        EXPECT_TRUE(BuildRoom(Json::parse(text), error).is_null()) << text;
        EXPECT_NE(error.find("room \"Hall\""), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

// A built room stands in the game as walls that block, a doorway that lets through and a
// floor underfoot.
TEST(BuildRoom, ItsCollidersLeaveTheDoorwayOpen) {
    const Json source = Json::parse(R"({ "scene": "OneRoom", "rooms": [
        { "name": "Box", "min": [0, 0], "max": [4, 3], "height": 2.6,
          "openings": [ { "side": "south", "at": 2, "width": 1 },
                        { "side": "east", "kind": "window", "at": 1.5 } ] } ] })");
    const BuiltLevel level = BuildLevel(source);
    ASSERT_EQ(level.error, "");
    hw::World world(hw::test::TestOptions());
    ASSERT_EQ(world.LoadSceneNow(hw::test::WriteTempFile("OneRoom.json", level.text)), "");
    world.Steps(1);
    // The static Physics calls take no world argument; the scope makes this world the one they
    // query.
    hw::World::Scope scope(world);
    hw::RaycastHit hit;
    // Through the doorway at chest height, the ray reaches the north wall's inner face.
    ASSERT_TRUE(hw::Physics::Raycast({2, 1, -1}, hw::Vector3::forward(), hit));
    // The ray starts 1 m outside and crosses the 3 m room. It stops 0.12 short of the far edge,
    // because walls are built inwards from the room's bounds.
    EXPECT_NEAR(hit.distance, 1 + 3 - 0.12, 1e-3);
    // Beside the doorway the south wall stops it at its outer face.
    ASSERT_TRUE(hw::Physics::Raycast({0.8f, 1, -1}, hw::Vector3::forward(), hit));
    // The doorway covers x from 1.5 to 2.5, so at 0.8 there is wall, with its outer face exactly
    // on z = 0.
    EXPECT_NEAR(hit.distance, 1, 1e-3);
    // Over the door the lintel does.
    ASSERT_TRUE(hw::Physics::Raycast({2, 2.3f, -1}, hw::Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 1, 1e-3);
    // The floor's top is at the room's floor height, the ceiling's underside at its height.
    ASSERT_TRUE(hw::Physics::Raycast({1, 1, 1}, hw::Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 1, 1e-3);
    ASSERT_TRUE(hw::Physics::Raycast({1, 1, 1}, hw::Vector3::up(), hit));
    // From 1 m up to the height of 2.6 leaves 1.6.
    EXPECT_NEAR(hit.distance, 1.6, 1e-3);
}

// A file that can't be opened reads as an empty string, so a scene that was never built fails the
// comparison below like one that is out of date.
std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Editing a committed level scene by hand, or a source without rebuilding, fails here.
TEST(LevelSources, TheCommittedScenesAreWhatTheirSourcesMake) {
    const fs::path assets = fs::path(HW_SOURCE_DIR) / "assets";
    int sources = 0;
    for (const auto& entry : fs::directory_iterator(assets / "levels")) {
        if (entry.path().extension() != ".json") continue;
        ++sources;
        const BuiltLevel level = BuildLevelFile(entry.path());
        ASSERT_EQ(level.error, "") << entry.path();
        // The scene's file name comes from the name inside the source, not from the source's own
        // file name.
        const fs::path scene = assets / "scenes" / (level.scene + ".json");
        // Comparing inside EXPECT_TRUE keeps a failure from printing both scene texts in full.
        EXPECT_TRUE(ReadText(scene) == level.text)
            << scene << " differs from what " << entry.path().filename()
            << " makes: run build/rel/hw-levelgen";
    }
    // Without this, a folder holding no sources would pass with nothing compared.
    EXPECT_GT(sources, 0);
}

}  // namespace
}  // namespace levelgen
