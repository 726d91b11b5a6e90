/*
 * Checks how a door and a drawer choose their movement and carry it out. Scene builders splice a
 * test's own fields into JSON text, InteractionWorld loads it and runs a first frame, and the test
 * then calls Action and lets simulated time pass before it measures. The door tests pin the choice
 * of side, the target angles, the start delay and the automatic closing; the drawer tests pin the
 * slide and its interruption.
 */
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "interaction/objDoor.h"
#include "interaction/objDrawer.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collision.h"
#include "platform/physics/SphereCollider.h"

namespace ward {
namespace {

using test::InteractionWorld;

// A door at the origin turned by `heading`, and a player stand-in at `player`.
std::string DoorScene(float heading, hw::Vector3 player, const std::string& doorFields = "",
                      const std::string& extraComponents = "") {
    auto v = [](hw::Vector3 p) {
        return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
               "]";
    };
    // Both insertion strings must bring their own leading comma, because doorFields follows the
    // type entry inside the component and extraComponents follows the finished component in the
    // list. Left empty, they add nothing.
    return R"({ "name": "Door", "rotation": [0, )" + std::to_string(heading) +
           R"(, 0], "components": [ { "type": "objDoor" )" + doorFields + " } " + extraComponents +
           R"( ] },
      { "name": "Player", "tag": "Playr", "position": )" +
           v(player) + " }";
}

float SwingY(const objDoor& door, int status) {
    return (status == 1   ? door.doorOpen
            : status == 2 ? door.doorOpen2
                          : door.doorClosed)
        .eulerAngles()
        .y;
}

struct SideCase {
    const char* name;
    float heading;
    hw::Vector3 player;
    // Which heading the door recognised: in the cases below 1 stands for 0 degrees, 2 for 180, 3
    // for 270 and 4 for 90.
    int direct;
    // The status after one use: 1 when the player is on the side the door faces, 2 when behind it
    // or exactly level.
    int status;
};

class DoorSide : public ::testing::TestWithParam<SideCase> {};

TEST_P(DoorSide, PlayerPositionPicksTheOpenRotation) {
    const SideCase& c = GetParam();
    InteractionWorld w(DoorScene(c.heading, c.player));
    auto& door = w.Get<objDoor>("Door");
    EXPECT_EQ(door.direct, c.direct);
    door.Action();
    EXPECT_EQ(door.doorStatus, c.status);
    w.Run(2.0);
    // DeltaAngle compares around the circle, so an angle read as 270 matches a target of -90
    // instead of differing by 360.
    EXPECT_NEAR(
        hw::Mathf::DeltaAngle(door.transform().localEulerAngles().y, SwingY(door, c.status)), 0,
        0.05);
}

// At heading 90 the door faces plus X, so a player at x = 2 gives status 1 and one at x = -2 gives
// 2. At heading 0 a player at {3, 0, 0} has no offset along the facing, and that tie counts as
// behind.
INSTANTIATE_TEST_SUITE_P(Facings, DoorSide,
                         ::testing::Values(SideCase{"PlusZFront", 0, {0, 0, 2}, 1, 1},
                                           SideCase{"PlusZBehind", 0, {0, 0, -2}, 1, 2},
                                           SideCase{"PlusZExactlyLevel", 0, {3, 0, 0}, 1, 2},
                                           SideCase{"MinusZFront", 180, {0, 0, -2}, 2, 1},
                                           SideCase{"MinusXFront", 270, {-2, 0, 0}, 3, 1},
                                           SideCase{"PlusXFront", 90, {2, 0, 0}, 4, 1},
                                           SideCase{"PlusXBehind", 90, {-2, 0, 0}, 4, 2}),
                         test::CaseName{});

struct AngleCase {
    const char* name;
    float heading;
    std::string fields;
    float open, open2, closed;
};

class DoorAngles : public ::testing::TestWithParam<AngleCase> {};

TEST_P(DoorAngles, FromTheRoundedBaseAngle) {
    const AngleCase& c = GetParam();
    InteractionWorld w(DoorScene(c.heading, {0, 0, 2}, c.fields));
    const auto& door = w.Get<objDoor>("Door");
    EXPECT_FLOAT_EQ(door.doorOpenAngle, c.open);
    EXPECT_FLOAT_EQ(door.doorOpenAngle2, c.open2);
    EXPECT_FLOAT_EQ(door.doorClosedAngle, c.closed);
}

// The base is the heading rounded to a whole degree, halves going to the even neighbour, and the
// open angles lie 90 to either side. So 179.5 becomes 180 with 270 and 90, while 178.5 becomes 178
// with 268 and 88. Inverting swaps the open angles, and one-way makes the second equal to the
// first.
INSTANTIATE_TEST_SUITE_P(
    Bases, DoorAngles,
    ::testing::Values(AngleCase{"Plain", 30, "", 120, -60, 30},
                      AngleCase{"HalfGoesToEven", 179.5f, "", 270, 90, 180},
                      AngleCase{"HalfGoesDownToEven", 178.5f, "", 268, 88, 178},
                      AngleCase{"Inverted", 30, R"(, "invertDoorOpen": true)", -60, 120, 30},
                      AngleCase{"OneWayInverted", 30,
                                R"(, "invertDoorOpen": true, "_OnlyOneWay": true)", -60, -60, 30}),
    test::CaseName{});

// The handle's lead animation delays only a swing from standstill.
TEST(Door, SecondQuickUseSwingsBackAtOnce) {
    InteractionWorld w(DoorScene(0, {0, 0, 2}, "",
                                 R"(, { "type": "AnimationPlayer", "clip": "motion:door_handle",
                                        "playAutomatically": false })"));
    auto& door = w.Get<objDoor>("Door");
    hw::Transform& t = door.transform();
    door.Action();
    w.Run(0.3);
    EXPECT_NEAR(t.localEulerAngles().y, 0, 1e-3) << "the lead animation plays first";
    w.Run(0.3);
    ASSERT_TRUE(door.moving);
    const float turned = hw::Quaternion::Angle(t.localRotation(), door.doorClosed);
    EXPECT_GT(turned, 1.0f);
    door.Action();
    EXPECT_EQ(door.doorStatus, 0);
    // Only two frames pass, so a smaller angle here shows that no lead was waited for, unlike the
    // first use, where the door had not moved after 0.3 seconds.
    w.world.Step();
    w.world.Step();
    EXPECT_LT(hw::Quaternion::Angle(t.localRotation(), door.doorClosed), turned)
        << "closing started without the lead";
}

TEST(Door, WalkThroughClosesBehindThePlayerButNotWhenOpenedManually) {
    const std::string walkThrough = R"(, { "type": "Interactable", "interactOnCollision": true })";
    for (bool manual : {false, true}) {
        InteractionWorld w(DoorScene(0, {0, 0, 1}, "", walkThrough));
        auto& door = w.Get<objDoor>("Door");
        ASSERT_TRUE(door.onCollision);
        if (manual)
            door.OpenDoorManual();
        else
            door.Action();
        w.Run(1.0);
        door.Action();  // ignored while a walk-through door is open
        EXPECT_NE(door.doorStatus, 0);
        // The level distance is 1.6, still too near for closing. Were the height of 5 counted, the
        // distance would be over 5 and the door would close.
        w.Object("Player").transform().SetPosition({0, 5, 1.6f});  // height does not count
        w.Run(0.5);
        EXPECT_NE(door.doorStatus, 0);
        w.Object("Player").transform().SetPosition({0, 0, 1.8f});
        w.Run(0.5);
        EXPECT_EQ(door.doorStatus, manual ? 1 : 0) << "manual " << manual;
    }
}

// A drawer: its model child slides out along the model's facing.
std::string DrawerScene(const std::string& fields = "") {
    return R"({ "name": "Drawer", "components": [ { "type": "objDrawer" )" + fields +
           R"( } ], "children": [ { "name": "Model" } ] },
      { "name": "Walker", "tag": "Playr" })";
}

TEST(Drawer, StartsWhereItsStateSaysAndSlidesBothWays) {
    InteractionWorld open(DrawerScene(R"(, "_State": true)"));
    // The open position is applied at load without a slide.
    EXPECT_NEAR(open.Object("Drawer/Model").transform().localPosition().z, -0.6f, 1e-5);

    InteractionWorld w(DrawerScene());
    auto& drawer = w.Get<objDrawer>("Drawer");
    hw::Transform& model = w.Object("Drawer/Model").transform();
    EXPECT_NEAR(model.localPosition().z, 0, 1e-6);
    drawer.Action();
    EXPECT_TRUE(drawer._State);
    w.Run(0.1);
    const float midway = model.localPosition().z;
    drawer.Action();  // ignored during the slide
    EXPECT_TRUE(drawer._State);
    w.Run(1.5);
    EXPECT_FALSE(drawer._Moving);
    EXPECT_NEAR(model.localPosition().z, -0.6f, 0.011f);
    EXPECT_LT(midway, 0);
    drawer.Action();
    w.Run(1.5);
    EXPECT_NEAR(model.localPosition().z, 0, 0.011f);
}

TEST(Drawer, ThePlayerInTheWayStopsTheSlide) {
    InteractionWorld w(DrawerScene());
    auto& drawer = w.Get<objDrawer>("Drawer");
    hw::Transform& model = w.Object("Drawer/Model").transform();
    drawer.Action();
    w.Run(0.1);
    hw::Collision bump;
    auto& walkerCollider = w.Object("Walker").AddComponent<hw::SphereCollider>();
    // The collision is made by hand and passed straight to the handler, so the test needs no
    // physics contact; the collider leads to the walker and its tag.
    bump.collider = &walkerCollider;
    drawer.OnCollisionEnter(bump);
    EXPECT_TRUE(w.world.log().Contains("Collision"));
    EXPECT_FALSE(drawer._Moving);
    const float stopped = model.localPosition().z;
    w.Run(0.3);
    EXPECT_FLOAT_EQ(model.localPosition().z, stopped);
    drawer.Action();  // usable again at once, and goes the other way
    // The state flipped to open when the slide began, and the stop left it so. This use flips it
    // to closed, and the model returns to 0 from wherever it stood.
    EXPECT_FALSE(drawer._State);
    w.Run(1.5);
    EXPECT_NEAR(model.localPosition().z, 0, 0.011f);
}

}  // namespace
}  // namespace ward
