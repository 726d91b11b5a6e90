/*
 * Feeds the scene loader and the JSON helpers input that is too large, too deep or circular, and
 * checks that each comes back as an error text. Scenes are written to temporary files and loaded
 * with LoadSceneNow, whose empty result means success. Tests with prefabs first fill a
 * PrefabFolder and then make a World from its Options, so that prefab names resolve to that
 * folder. Some tests also look for the scene's object afterwards, since a refused scene must not
 * leave it behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/JsonFile.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/World.h"
#include "support/Probe.h"
#include "support/TempFolder.h"

namespace hw {
namespace {

// Gives the scene cases an int, a float and a vector to overflow. The registered names below are
// the JSON keys, and they return in the messages, as in "Numbers.count".
class Numbers : public Behaviour {
public:
    int count = 0;
    float speed = 0;
    Vector3 offset;
};
HW_REGISTER_COMPONENT(Numbers) {
    t.Field("count", &Numbers::count);
    t.Field("speed", &Numbers::speed);
    t.Field("offset", &Numbers::offset);
}

std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Each step opens an object and a list inside it, so the text nests about twice as deep as the
// number passed in.
std::string NestedChildren(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({ "name": "N", "children": [ )";
    s += R"({ "name": "Leaf" })";
    for (int i = 0; i < depth; ++i) s += " ] }";
    return s;
}

// Files that must each end in a load error naming the file and what is wrong — never a
// crash, a hang or a value silently wrapped.
TEST(BadInput, SceneFilesWithOutOfRangeOrAbsurdValuesAreLoadErrors) {
    struct Case {
        const char* what;
        std::string text;
        const char* expected;
    };
    // Takes the text of the objects list without its brackets, so a case spells out only its
    // faulty object.
    auto scene = [](const std::string& objects) {
        return R"({ "scene": "Bad", "objects": [ )" + objects + " ] }";
    };
    // The cases fail at different stages. 1e999 is beyond a double and fails as JSON, while 1e39
    // parses but is beyond a float (about 3.4e38) and fails at the field. 4294967297 is 2^32 + 1:
    // cut to 32 bits it would be 1, a valid layer.
    const std::vector<Case> cases = {
        {"number too big for any type", scene(R"({ "name": "A", "position": [1e999, 0, 0] })"),
         "not valid JSON"},
        {"400-digit integer", scene(R"({ "name": "A", "layer": )" + std::string(400, '9') + " }"),
         "not valid JSON"},
        {"negative overflow", scene(R"({ "name": "A", "position": [-1e999, 0, 0] })"),
         "not valid JSON"},
        {"layer that would wrap to 1", scene(R"({ "name": "A", "layer": 4294967297 })"),
         "A: layer: 4294967297 is not a layer name or number 0-31"},
        {"int field beyond int",
         scene(R"({ "name": "A", "components": [ { "type": "Numbers", "count": 99999999999 } ] })"),
         "Numbers.count: 99999999999 is out of range"},
        {"float field beyond float",
         scene(R"({ "name": "A", "components": [ { "type": "Numbers", "speed": 1e39 } ] })"),
         "Numbers.speed: 1e+39 is out of range"},
        {"vector beyond float",
         scene(
             R"({ "name": "A", "components": [ { "type": "Numbers", "offset": [0, 1e39, 0] } ] })"),
         "Numbers.offset: 1e+39 is out of range"},
        {"values nested 10,000 deep", scene(R"({ "name": "A", "tag": )" + Nested(10000) + " }"),
         "nested deeper than"},
        {"objects nested 10,000 deep", scene(NestedChildren(10000)), "nested deeper than"},
    };
    // One world takes all the cases in turn, so a refused load must also leave it able to try the
    // next file.
    World world{test::TestOptions()};
    for (const auto& c : cases) {
        std::string err = world.LoadSceneNow(test::WriteTempFile("bad.json", c.text));
        EXPECT_NE(err.find("bad.json"), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.what << ": " << err;
    }
    EXPECT_EQ(world.Find("A"), nullptr);
}

// An assets folder for one test. Keep it declared before the World that uses its Options, so that
// it is destroyed after it.
class PrefabFolder {
public:
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder_.path() / "prefabs");
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before a scene is loaded.
        std::ofstream(folder_.path() / "prefabs" / (name + ".json")) << text;
    }
    WorldOptions Options() const {
        WorldOptions o = test::TestOptions();
        o.assetsDir = folder_.path().string();
        return o;
    }

private:
    test::TempFolder folder_;
};

TEST(BadInput, PrefabCyclesAreRefusedByNameInsteadOfBuildingForever) {
    struct Case {
        const char* what;
        // Name and JSON text of each prefab. The first one is what the scene uses, so the expected
        // chain starts with its name.
        std::vector<std::pair<std::string, std::string>> prefabs;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"a prefab holding itself twice",
         {{"Twice", R"({ "name": "T", "children": [ { "name": "a", "prefab": "Twice" },
                                                    { "name": "b", "prefab": "Twice" } ] })"}},
         "prefab cycle Twice -> Twice"},
        {"a cycle through another prefab",
         {{"Egg", R"({ "name": "E", "children": [ { "name": "c", "prefab": "Hen" } ] })"},
          {"Hen", R"({ "name": "H", "children": [ { "name": "e", "prefab": "Egg" } ] })"}},
         "prefab cycle Egg -> Hen -> Egg"},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case keeps one case's prefabs out of the next.
        PrefabFolder assets;
        for (const auto& [name, text] : c.prefabs) assets.Write(name, text);
        World world{assets.Options()};
        std::string err = world.LoadSceneNow(test::WriteTempFile(
            "cycle.json", R"({ "scene": "Cycle", "objects": [ { "name": "Start", "prefab": ")" +
                              c.prefabs.front().first + R"(" } ] })"));
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.what << ": " << err;
    }
}

TEST(BadInput, APrefabUsedManyTimesSideBySideIsNoCycle) {
    PrefabFolder assets;
    assets.Write("Chair", R"({ "name": "Chair" })");
    // Two R objects with two chairs each use Chair four times and Room twice, but neither ever
    // inside itself. A check that only remembered names already seen would refuse this.
    assets.Write("Room", R"({ "name": "Room", "children": [ { "name": "a", "prefab": "Chair" },
                                                           { "name": "b", "prefab": "Chair" } ] })");
    World world{assets.Options()};
    ASSERT_EQ(
        world.LoadSceneNow(test::WriteTempFile("rooms.json", R"({ "scene": "Rooms", "objects": [
        { "name": "R1", "prefab": "Room" }, { "name": "R2", "prefab": "Room" } ] })")),
        "");
    // Looks in the second room, which shows that the repeated prefab was built there as well.
    EXPECT_NE(world.Find("R2/b"), nullptr);
}

TEST(BadInput, AScenePastTheObjectCapFailsNamingThePrefabChain) {
    PrefabFolder assets;
    // 20 x 20 x 20 x 20 + ... objects: far beyond any level, built in a few nested prefabs.
    std::string many = R"({ "name": "L0" })";
    // Five levels are needed to pass the cap of 200000: four would give 1 + 20 + 400 + 8000 +
    // 160000 = 168421 objects, and the fifth adds 3200000 more.
    for (int level = 1; level <= 5; ++level) {
        std::string name = "L" + std::to_string(level);
        std::string children;
        for (int i = 0; i < 20; ++i)
            children += std::string(i ? ", " : "") + R"({ "name": "c", "prefab": "L)" +
                        std::to_string(level - 1) + R"(" })";
        // Saves the level below before its text is replaced, so the last one, L5, is left to be
        // written after the loop.
        assets.Write("L" + std::to_string(level - 1), many);
        many = R"({ "name": ")" + name + R"(", "children": [ )" + children + " ] }";
    }
    assets.Write("L5", many);
    World world{assets.Options()};
    std::string err = world.LoadSceneNow(test::WriteTempFile(
        "huge.json", R"({ "scene": "Huge", "objects": [ { "name": "All", "prefab": "L5" } ] })"));
    // Matches only the start of the chain, so the test does not depend on how deep the build was
    // when it hit the cap.
    EXPECT_NE(err.find("more than 200000 objects (in L5 -> L4"), std::string::npos) << err;
    EXPECT_EQ(world.Find("All"), nullptr);
}

TEST(BadInput, JsonHelpersRefuseWhatWouldWrap) {
    struct Case {
        const char* text;
        bool fits;
    };
    // 31 and 0 are the ends of the range and must pass. 4294967297 would land inside it as 1 if
    // cut to 32 bits, and 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit number.
    for (const Case& c :
         {Case{"31", true}, Case{"0", true}, Case{"32", false}, Case{"-1", false},
          Case{"4294967297", false}, Case{"18446744073709551615", false}, Case{"1.5", false}}) {
        int out = -7;
        EXPECT_EQ(JsonIntInRange(nlohmann::json::parse(c.text), 0, 31, out), c.fits) << c.text;
    }
    std::string error;
    // Nesting of exactly kMaxJsonDepth must parse and two levels more must not; the level between
    // is left open here.
    EXPECT_TRUE(ParseJsonText(Nested(kMaxJsonDepth), "ok", error).is_array()) << error;
    EXPECT_TRUE(ParseJsonText(Nested(kMaxJsonDepth + 2), "deep", error).is_discarded());
    EXPECT_NE(error.find("deep: nested deeper than"), std::string::npos) << error;
}

}  // namespace
}  // namespace hw
