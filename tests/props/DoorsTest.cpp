/*
 * Drives hinged doors, a garage door and the range volume that tells both whether the player is
 * near. DoorWorld supplies the world and a door maker, and serves both as the base of the gtest
 * fixture and as a plain object where a test needs a fresh world per case. Input arrives as
 * simulated key presses, after which frames are run until a swing has had time to end. The range
 * tests replace the hand-set playerInRange flag with a player who walks through a trigger volume.
 */
#include <gtest/gtest.h>

#include "physics/PhysicsFixture.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "props/Door.h"
#include "props/DoorRange.h"
#include "props/GarageDoor.h"
#include "props/PropsFixture.h"

namespace ward {
namespace {

struct DoorWorld {
    hw::World world{hw::test::PhysicsOptions()};

    // The callback runs before the first step, so a test can set fields that the door reads when
    // it starts. An empty callback is skipped, since calling an empty std::function throws.
    Door& MakeDoor(const std::function<void(Door&)>& configure = {}) {
        hw::GameObject& go = world.CreateGameObject("Door");
        Door& d = go.AddComponent<Door>();
        if (configure) configure(d);
        world.Step();
        return d;
    }
    // Adding 0.5 before the cast rounds to the nearest frame instead of cutting off: 1.5 s gives
    // 90 steps.
    void RunFor(double seconds) { world.Steps(static_cast<int>(seconds * 60 + 0.5)); }
};

struct DoorsTest : DoorWorld, ::testing::Test {};

TEST_F(DoorsTest, KeyInRangeSwingsTheDoorAndItsStateFlipsWhenTheSwingArrives) {
    auto open = test::Clip("open"), close = test::Clip("close");
    Door& door = MakeDoor([&](Door& d) {
        d.doorOpenSound = open;
        d.doorCloseSound = close;
        d.playerInRange = true;
    });
    // Moved after the door's first frame, so the sound check below proves that the clip plays
    // where the door stands when the key is pressed.
    door.transform().SetPosition({1, 0, 2});
    test::Press(world, hw::KeyCode::E);
    EXPECT_FALSE(door.isOpen());  // swinging
    EXPECT_GT(door.transform().localEulerAngles().y, 5.0f);
    // An assertion rather than an expectation, because the next line indexes the first element.
    ASSERT_EQ(test::PlayedAtPoint(world, open).size(), 1u);
    EXPECT_EQ(test::PlayedAtPoint(world, open)[0]->transform().position(), (hw::Vector3{1, 0, 2}));
    RunFor(1.5);
    EXPECT_TRUE(door.isOpen());
    EXPECT_LE(
        hw::Quaternion::Angle(door.transform().localRotation(), hw::Quaternion::Euler(0, 90, 0)),
        0.5f);

    test::Press(world, hw::KeyCode::E);
    RunFor(1.5);
    EXPECT_FALSE(door.isOpen());
    EXPECT_LE(hw::Quaternion::Angle(door.transform().localRotation(), hw::Quaternion::identity()),
              0.5f);
    EXPECT_EQ(test::PlayedAtPoint(world, close).size(), 1u);
}

TEST_F(DoorsTest, AxisAndAnglesPickTheOpenAndClosedRotations) {
    struct Case {
        const char* name;
        rotOrient axis;
        hw::Vector3 start;  // local Euler angles before the first frame
        hw::Vector3 open, closed;
    };
    // The chosen angle replaces one Euler component and is not added to it: a start of 30 about y
    // with an open angle of 120 gives 120, not 150. The other two components keep their starting
    // values.
    const Case cases[] = {
        {"upright", rotOrient::Y_Axis_Up, {10, 30, 0}, {10, 120, 0}, {10, -15, 0}},
        {"lying", rotOrient::Z_Axis_Up, {-90, 30, 0}, {-90, 30, 120}, {-90, 30, -15}},
    };
    for (const Case& c : cases) {
        DoorWorld t;
        hw::GameObject& go = t.world.CreateGameObject("Door");
        // The starting angles must be in place before the step, because the open and closed
        // rotations are built from them.
        go.transform().SetLocalEulerAngles(c.start);
        Door& d = go.AddComponent<Door>();
        d.rotationOrientation = c.axis;
        d.doorOpenAngle = 120;
        d.doorClosedAngle = -15;
        t.world.Step();
        EXPECT_TRUE(d.openRotation() == hw::Quaternion::Euler(c.open)) << c.name;
        EXPECT_TRUE(d.closedRotation() == hw::Quaternion::Euler(c.closed)) << c.name;
    }
}

TEST_F(DoorsTest, KeyIsIgnoredOutOfRangeAndWithoutAPress) {
    Door& door = MakeDoor();
    test::Press(world, hw::KeyCode::E);
    test::Press(world, hw::KeyCode::F);
    // Coming into range must not replay the E pressed earlier, and F must do nothing even in
    // range. The 1.5 s run would be long enough for a swing to show.
    door.playerInRange = true;
    test::Press(world, hw::KeyCode::F);
    RunFor(1.5);
    EXPECT_FALSE(door.isOpen());
    EXPECT_TRUE(door.transform().localRotation() == hw::Quaternion::identity());
}

TEST_F(DoorsTest, StaticDoorIsLeftAloneWithoutItsScript) {
    hw::GameObject& go = world.CreateGameObject("Front door");
    go.SetStatic(true);
    go.AddComponent<Door>();
    world.Steps(2);
    EXPECT_TRUE(world.log().Contains(
        "This door Front door has been set to static and won't be openable. Doorscript has been "
        "removed."));
    EXPECT_EQ(go.GetComponent<Door>(), nullptr);
}

TEST_F(DoorsTest, GarageDoorTogglesItsAnimationFlagWithTheKeyInRange) {
    std::string error;
    hw::GameObject& go = world.CreateGameObject("Garage");
    world.CreateGameObject("Panel", &go.transform());
    auto& animator = go.AddComponent<hw::Animator>();
    animator.controller = world.assets().Get<hw::AnimatorController>(world, "garage_door", error);
    ASSERT_TRUE(animator.controller) << error;
    auto sound = test::Clip("garage");
    auto& garage = go.AddComponent<GarageDoor>();
    garage.garageSound = sound;
    world.Step();

    test::Press(world, hw::KeyCode::E);  // out of range
    EXPECT_FALSE(garage.isGarageOpen());
    garage.playerInRange = true;
    test::Press(world, hw::KeyCode::E);
    EXPECT_TRUE(garage.isGarageOpen());
    EXPECT_EQ(test::PlayedAtPoint(world, sound).size(), 1u);
    RunFor(0.5);
    EXPECT_EQ(animator.currentState(), "opening");
    test::Press(world, hw::KeyCode::E);
    // The garage flag flips with the key press itself, here while the opening state is still
    // current; a Door's flag waits for the end of its swing.
    EXPECT_FALSE(garage.isGarageOpen());

    // Called directly, the two methods set the animator flag without a key press or a range check.
    garage.OpenGarage();
    EXPECT_TRUE(animator.GetBool("openDoor"));
    garage.CloseGarage();
    EXPECT_FALSE(animator.GetBool("openDoor"));
}

// A door with a range volume beside it (2 m deep, in front along z), and the player
// walking up to it and away again.
struct RangeScene : DoorWorld {
    hw::test::Player player;
    Door* door = nullptr;
    GarageDoor* garage = nullptr;
    DoorRange* range = nullptr;

    // Without a range the same volume exists but has no parent and no DoorRange, and range stays
    // null. The volume covers z from 3 to 5, so a player at 3.5 stands inside it.
    explicit RangeScene(bool withRange) {
        hw::test::AddFloor(world);
        hw::GameObject& doorObject = world.CreateGameObject("Door");
        doorObject.transform().SetPosition({0, 0, 5});
        door = &doorObject.AddComponent<Door>();
        garage = &doorObject.AddComponent<GarageDoor>();
        hw::BoxCollider& volume =
            hw::test::AddBox(world, "Range", {{0, 1, 4}, {3, 2, 2}, "Ignore Raycast", true},
                             withRange ? &doorObject.transform() : nullptr);
        if (withRange) range = &volume.gameObject().AddComponent<DoorRange>();
        player = hw::test::AddPlayer(world);
        world.Step();
    }
    // The sign of speed gives the direction and must point towards z. Walking ends on the first
    // frame at or past z, so at 3 m/s the overshoot is about 5 cm, and 600 frames (10 s) cap a
    // blocked walk without reporting it. The two steps after stopping let trigger events arrive
    // before the caller checks.
    void WalkTo(float z, float speed) {
        player.walker->velocity = {0, 0, speed};
        for (int i = 0; i < 600; ++i) {
            const float at = player.go->transform().position().z;
            if ((speed > 0 && at >= z) || (speed < 0 && at <= z)) break;
            world.Step();
        }
        player.walker->velocity = {};
        world.Steps(2);
    }
};

TEST(DoorRangeTest, ThePlayerInsideTheVolumePutsTheDoorsInRange) {
    for (bool withRange : {true, false}) {
        RangeScene s(withRange);
        s.WalkTo(3.5f, 3);
        EXPECT_EQ(s.door->playerInRange, withRange) << withRange;
        EXPECT_EQ(s.garage->playerInRange, withRange) << withRange;
        test::Press(s.world, hw::KeyCode::E);
        s.RunFor(1.5);
        // The door opened in range is still open after the key is pressed outside, and the one
        // without a range never opened, so both checks compare with withRange.
        EXPECT_EQ(s.door->isOpen(), withRange) << withRange;
        s.WalkTo(0, -3);
        EXPECT_FALSE(s.door->playerInRange) << withRange;
        test::Press(s.world, hw::KeyCode::E);
        s.RunFor(1.5);
        EXPECT_EQ(s.door->isOpen(), withRange) << "the key out of range changes nothing";
    }
}

TEST(DoorRangeTest, OnlyThePlayerCountsAndLeavingWithOneColliderKeepsTheOtherInside) {
    RangeScene s(true);
    s.player.go->SetTag("Untagged");
    s.WalkTo(3.5f, 3);
    EXPECT_FALSE(s.door->playerInRange);
    s.WalkTo(0, -3);
    // The tag changes while the player is outside, so the next entry is the first one made with
    // it.
    s.player.go->SetTag("Playr");
    // A collider riding on the player that reaches ahead of it.
    hw::GameObject& ahead = s.world.CreateGameObject("AvCollider", &s.player.go->transform());
    // The sphere spans 1.0 to 1.4 m ahead of the player. At z = 2 it has just reached the volume's
    // front at 3, and at 4.6 it starts at 5.6, beyond the back at 5.
    ahead.transform().SetLocalPosition({0, 0, 1.2f});
    ahead.AddComponent<hw::SphereCollider>().radius = 0.2f;
    s.WalkTo(2.0f, 3);  // only the one ahead is inside
    EXPECT_TRUE(s.door->playerInRange);
    s.WalkTo(4.0f, 3);  // both
    EXPECT_TRUE(s.range->playerInside());
    s.WalkTo(4.6f, 3);  // the one ahead has left, the capsule is still in the volume's back
    EXPECT_TRUE(s.door->playerInRange);
    // No step follows: switching the volume off has to clear the door's flag at once, although the
    // capsule never left.
    s.range->gameObject().SetActive(false);
    EXPECT_FALSE(s.door->playerInRange);
}

}  // namespace
}  // namespace ward
