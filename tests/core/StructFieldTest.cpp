/*
 * Checks that plain structs can serve as component fields, as list items and as arguments of event
 * calls. A StructFields specialisation gives each struct a name and a table of its members, and
 * the loader, the event list and the registry's read and write all work from it. The first test
 * follows good values along each of those ways; the second checks that bad values stop the load
 * with an error that leads to the exact member.
 */
#include <gtest/gtest.h>

#include "platform/core/EventList.h"
#include "platform/core/TypeRegistry.h"
#include "support/Probe.h"

namespace hw {
namespace {

// The kind of record an event action takes: which ways something may go.
struct Directions {
    bool up = false, down = false, left = false, right = false, forward = false, back = false;
    // Compares all six flags, so one comparison in a test also catches a flag that was set by
    // mistake.
    bool operator==(const Directions&) const = default;
};

// Holds one described struct inside another, so reading a route has to go from list to Leg to
// Directions.
struct Leg {
    Directions ways;
    float length = 1;
};
}  // namespace

template <>
struct StructFields<Directions> {
    // This name is what users see in errors, as in "expected an object (Directions)".
    static constexpr const char* name = "Directions";
    static constexpr auto fields = std::tuple{
        StructField{"up", &Directions::up},           StructField{"down", &Directions::down},
        StructField{"left", &Directions::left},       StructField{"right", &Directions::right},
        StructField{"forward", &Directions::forward}, StructField{"back", &Directions::back}};
};
template <>
struct StructFields<Leg> {
    static constexpr const char* name = "Leg";
    static constexpr auto fields =
        std::tuple{StructField{"ways", &Leg::ways}, StructField{"length", &Leg::length}};
};

namespace {
class Walker : public Behaviour {
public:
    Directions allowed;
    std::vector<Leg> route;
    EventList onTurn;
    // Not registered, so it fills only through Turn and keeps the calls in order.
    std::vector<Directions> turns;
    void Turn(Directions d) { turns.push_back(d); }
};
HW_REGISTER_COMPONENT(Walker) {
    t.Field("allowed", &Walker::allowed);
    t.Field("route", &Walker::route);
    t.Field("onTurn", &Walker::onTurn);
    t.Operation("Turn", &Walker::Turn);
}

// The text follows a comma inside the component object, so it must hold at least one "key": value
// pair and must not end in a comma.
std::string SceneWithWalker(const std::string& fields) {
    return R"({ "scene": "Walk", "objects": [ { "name": "W", "components": [
        { "type": "Walker", )" +
           fields + " } ] } ] }";
}

TEST(StructFields, SceneFilesEventListsAndScriptsReadThem) {
    World world(test::TestOptions());
    ASSERT_EQ(world.LoadSceneNow(test::WriteTempFile("walk.json", SceneWithWalker(R"(
        "allowed": { "up": true, "left": true },
        "route": [ { "ways": { "forward": true }, "length": 2 }, { "length": 3 } ],
        "onTurn": [ { "target": ".", "call": "Walker.Turn", "arg": { "back": true } } ])"))),
              "");
    auto* w = world.Find("W")->GetComponent<Walker>();
    EXPECT_EQ(w->allowed, (Directions{.up = true, .left = true}));
    ASSERT_EQ(w->route.size(), 2u);
    EXPECT_EQ(w->route[0].ways, (Directions{.forward = true}));
    EXPECT_FLOAT_EQ(w->route[0].length, 2);
    EXPECT_EQ(w->route[1].ways, Directions{}) << "left out: the struct's defaults";

    w->onTurn.Invoke();
    ASSERT_EQ(w->turns.size(), 1u);
    EXPECT_EQ(w->turns[0], (Directions{.back = true}));

    // A script's `set`, `call` and `expect field` go through the registry's read and write.
    const TypeInfo* type = TypeRegistry::Instance().Find("Walker");
    // Reading needs a context because a value may name objects; this one gives the world, W as the
    // owner, and the active scene.
    ResolveContext ctx{&world, &w->gameObject(), nullptr, &world.activeScene()};
    std::string error;
    ASSERT_TRUE(
        type->FindField("allowed")->read(*w, Json::parse(R"({ "down": true })"), ctx, error))
        << error;
    EXPECT_EQ(w->allowed, (Directions{.down = true})) << "a set replaces the whole record";
    // Writing lists every member, including those that are false, while reading accepts a record
    // with members left out.
    EXPECT_EQ(type->FindField("allowed")->write(*w),
              Json::parse(R"({ "up": false, "down": true, "left": false, "right": false,
                               "forward": false, "back": false })"));
    const Json arg = Json::parse(R"({ "right": true })");
    ASSERT_TRUE(type->FindOperation("Turn")->invoke(*w, &arg, ctx, error)) << error;
    EXPECT_EQ(w->turns.back(), (Directions{.right = true}));
}

TEST(StructFields, WrongValuesAreLoadErrorsNamingTheField) {
    struct Case {
        const char* fields;
        const char* expected;
    };
    // Each level adds its own step to the message: a bad "up" in the first leg reads "route: item
    // 0: ways: up". Items are counted from 0.
    const Case cases[] = {
        {R"("allowed": true)", "W: Walker.allowed: expected an object (Directions)"},
        {R"("allowed": { "sideways": true })", "W: Walker.allowed: unknown field \"sideways\""},
        {R"("allowed": { "up": 1 })", "W: Walker.allowed: up: expected true or false"},
        {R"("route": [ { "ways": { "up": "yes" } } ])",
         "W: Walker.route: item 0: ways: up: expected true or false"},
        {R"("onTurn": [ { "target": ".", "call": "Walker.Turn", "arg": [true] } ])",
         "W: Walker.onTurn: call 0: \"arg\": expected an object (Directions)"},
    };
    World world(test::TestOptions());
    for (const Case& c : cases) {
        const std::string err =
            world.LoadSceneNow(test::WriteTempFile("badwalk.json", SceneWithWalker(c.fields)));
        EXPECT_NE(err.find("badwalk.json"), std::string::npos) << c.fields << ": " << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << c.fields << ": " << err;
    }
    // All cases share this world, so an object left behind by any of the failed loads would be
    // found here.
    EXPECT_EQ(world.Find("W"), nullptr) << "no scene loaded";
}

}  // namespace
}  // namespace hw
