/*
 * Plays story events in a level with the player rig and checks when an event fires, what its
 * actions do and when its object goes away. The first tests drive an Eventer through its two
 * conditions, presence in a trigger volume and a camera's look at a marker, by moving the player
 * or turning a separate camera. The later ones call Action directly on door, push, ammo, teleport,
 * animation and scene-object events and read the result from the target. Events builds the level
 * from JSON text and sets the story stage before the first step, so set-up already sees stage 2.
 */
#include <gtest/gtest.h>

#include <string>

#include "events/CamRaycastEvent.h"
#include "events/Event_Animation.h"
#include "events/Event_Door.h"
#include "events/Event_MoveObject.h"
#include "events/Event_SceneObject.h"
#include "events/Event_SpawnAmmo.h"
#include "events/Event_Teleport.h"
#include "events/Eventer.h"
#include "events/EventerRaycast.h"
#include "interaction/Interactable.h"
#include "interaction/objAmmo.h"
#include "interaction/objDoor.h"
#include "platform/anim/AnimationPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh3D.h"
#include "platform/render/Texture.h"
#include "player/Gun.h"
#include "progression/Management.h"
#include "support/PlayerRig.h"

namespace ward {
namespace {

constexpr const char* kGun = "Player/Body/UpperBody/RightArm/RightHand/Gun";

// The player rig at the origin and `objects`; the player's presence volume sits 5 m ahead.
struct Events : test::SceneWorld {
    explicit Events(const std::string& objects) {
        // The leading comma joins the objects to those the rig level already lists, so `objects`
        // must not be empty or start with a comma itself.
        Load(test::RigLevel("," + objects));
        Get<Management>("Management").Stage = 2;
        world.Step();
    }
    void PlayerTo(hw::Vector3 p) {
        Object("Player").transform().SetPosition(p);
        // The world has to run before a trigger can notice the new position; the tests read the
        // conditions right after this call.
        Run(0.1);
    }
    Eventer& eventer(const std::string& path = "Event") { return Get<Eventer>(path); }
    int stage() { return Get<Management>("Management").Stage; }
    // Find sees active objects only, so this is true for an object that was switched off as well
    // as for one that was removed.
    bool gone(const std::string& path = "Event") { return world.Find(path) == nullptr; }
    bool fired(const std::string& name = "Event") {
        // The log outlives the object, so this can still be asked after the event is gone. It also
        // stays true once the event has fired, which is why tests check for false first.
        return world.log().Contains("Event called " + name + " Activated");
    }
};

// An eventer with `fields`, `components` beside it, and the given condition children.
std::string EventObject(const std::string& fields, const std::string& components = "",
                        const std::string& children = "", const std::string& name = "Event") {
    // `fields` and `components` are pasted behind existing entries and must start with a comma
    // when not empty; `children` opens its own list and must not.
    return R"({ "name": ")" + name + R"(", "components": [ { "type": "Eventer" )" + fields + "}" +
           components + R"( ], "children": [ )" + children + "] }";
}

// The box spans x -1 to 1, y 0 to 2 and z 4 to 6, so kInside lies in it and kOutside does not. Its
// top is below the looking camera's height of 2.5, so a level look passes over it.
constexpr const char* kVolume = R"(
    { "name": "Volume", "layer": "Ignore Raycast", "position": [0, 1, 5],
      "components": [ { "type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true },
                      { "type": "EventerCollision" } ] })";

std::string Marker(const std::string& name, float x) {
    // The marker is 1 m wide with its front at z = 7.9, which is 6.9 m ahead of the camera.
    // Centred at x = 0 it covers headings up to about 4 degrees to either side; centred at 1.05 it
    // covers about 4.6 to 12.7 degrees.
    return R"({ "name": ")" + name + R"(", "tag": "EventRaycast", "position": [)" +
           std::to_string(x) + R"(, 2.5, 8],
      "components": [ { "type": "BoxCollider", "size": [1, 1, 0.2] }, { "type": "EventerRaycast" } ] })";
}

// A camera above the player's head looking along +z, turned by `Look`.
constexpr const char* kLooker = R"(,
    { "name": "Looker", "position": [0, 2.5, 1], "rotation": [0, 40, 0],
      "components": [ { "type": "Camera" }, { "type": "CamRaycastEvent" } ] })";

// The camera is not part of the player, so turning it leaves presence alone and PlayerTo leaves
// the look alone.
void Look(Events& e, float heading) {
    e.Object("Looker").transform().SetEulerAngles({0, heading, 0});
    e.Run(0.05);
}

constexpr hw::Vector3 kInside{0, 0.92f, 5};
constexpr hw::Vector3 kOutside{0, 0.92f, 0};

TEST(Eventer, PresenceAtItsStageFiresOnlyOnARisingEdgeAtThatStage) {
    Events e(EventObject(R"(, "atStage": 3)", "", kVolume));
    e.PlayerTo(kInside);  // stage 2: stays armed
    EXPECT_FALSE(e.eventer().activated);
    EXPECT_TRUE(e.eventer()._Collision);
    // The stage becomes right while the player is already inside. Firing needs the entry itself to
    // happen at stage 3, so the player has to leave and come back.
    e.Get<Management>("Management").Stage = 3;
    e.Run(0.5);
    EXPECT_FALSE(e.eventer().activated);  // no new edge
    e.PlayerTo(kOutside);
    EXPECT_FALSE(e.eventer()._Collision);
    e.PlayerTo(kInside);
    EXPECT_TRUE(e.fired());
    e.Run(0.1);
    EXPECT_TRUE(e.gone());
    EXPECT_TRUE(e.gone("Event/Volume"));
}

TEST(Eventer, GoesToTheNextStageBeforeItsActions) {
    // The event's own list moves the story to 10; run before the eventer's step it would be
    // overwritten with 4.
    Events e(EventObject(R"(, "atStage": 2, "goToNextStage": true, "_Action": [
        { "target": "Management", "call": "Management.GoToStage", "arg": 10 } ])",
                         "", kVolume));
    // The event's stage equals the one Events starts with, so the first entry already fires it.
    e.PlayerTo(kInside);
    EXPECT_TRUE(e.fired());
    EXPECT_EQ(e.stage(), 10);
}

TEST(Eventer, LookFiresOnTheMarkerAndANeighbourCountsOnlyAfterLookingAway) {
    Events e(EventObject("", "", Marker("A", 0)) + "," +
             EventObject("", "", Marker("B", 1.05f), "Other") + kLooker);
    // At 30 degrees the ray is about 4 m to the side at the markers' distance, past both of them;
    // at 0 it hits the middle of A.
    Look(e, 30);
    EXPECT_FALSE(e.fired());
    Look(e, 0);
    EXPECT_TRUE(e.fired());
    e.Run(0.1);
    EXPECT_TRUE(e.gone());
    EXPECT_FALSE(e.fired("Other"));
    // A marker that stays: one with no condition of its own.
    std::string bare = Marker("Bare", 0);
    const std::string condition = R"(, { "type": "EventerRaycast" })";
    // Taking the component out leaves a collider with the same tag that fires nothing and stays in
    // place. Were the searched text missing, erase would throw std::out_of_range.
    bare.erase(bare.find(condition), condition.size());
    Events f(bare + "," + EventObject("", "", Marker("B", 1.05f), "Other") + kLooker);
    Look(f, 0);
    // The ray meets the marker plane at 6.9 * tan(6.5), about x = 0.79, which is on B (0.55 to
    // 1.55). B must still not fire, because the look came from a tagged marker without a break;
    // heading 40 supplies that break.
    Look(f, 6.5f);  // straight across to B's edge
    EXPECT_FALSE(f.fired("Other"));
    Look(f, 40);
    Look(f, 6.5f);
    EXPECT_TRUE(f.fired("Other"));
}

TEST(Eventer, CombinedFiresWhenTheSecondConditionComesWhileTheFirstHolds) {
    // Both orders run in a fresh world. With lookFirst false the player enters, nothing fires, and
    // the look completes the pair; with true the roles swap. The first condition is left holding
    // while the second arrives.
    for (bool lookFirst : {false, true}) {
        Events e(EventObject("", "", std::string(kVolume) + "," + Marker("M", 0)) + kLooker);
        Look(e, 40);
        if (lookFirst) Look(e, 0);
        if (!lookFirst) e.PlayerTo(kInside);
        EXPECT_FALSE(e.fired()) << lookFirst;
        if (lookFirst) e.PlayerTo(kInside);
        if (!lookFirst) Look(e, 0);
        EXPECT_TRUE(e.fired()) << lookFirst;
    }
}

TEST(Eventer, WaitsForItsSoundOrItsTeleportBeforeSwitchingOff) {
    struct Case {
        const char* actions;
        double atLeast;  // the sound's length or the teleport's time away
    };
    for (const Case& c :
         {Case{R"(, { "type": "AudioSource", "playOnAwake": false },
                    { "type": "Event_Audio", "_AudioClip": "clip:zombie_growl" })",
               4.5},
          Case{R"(, { "type": "Event_Teleport", "_TargetTransform": "Target", "Timer": 3 })",
               3.3}}) {
        Events e(EventObject("", c.actions, kVolume) +
                 R"(, { "name": "Target", "position": [10, 0.92, 10] })");
        // PlayerTo is not used because it would run 0.1 s before the clock is read, and the event
        // could fire before `start`.
        e.Object("Player").transform().SetPosition(kInside);
        const double start = e.world.time().time();
        while (!e.gone() && e.world.time().time() - start < 20) e.world.Step();
        EXPECT_TRUE(e.fired());
        EXPECT_GE(e.world.time().time() - start, c.atLeast) << c.actions;
        // The upper bound catches an event that lingers. The teleport has a 3 s timer but is
        // expected to hold the event for at least 3.3 s, as the move itself takes time beyond the
        // timer.
        EXPECT_LT(e.world.time().time() - start, c.atLeast + 0.3) << c.actions;
    }
}

TEST(Eventer, WithoutTheLevelManagerRemovesItsObject) {
    test::SceneWorld bare;
    bare.Load(R"({ "scene": "Bare", "objects": [ )" + EventObject("") + "] }");
    bare.world.Step();
    bare.world.Step();
    EXPECT_TRUE(bare.world.log().Contains("Component Missing!"));
    EXPECT_EQ(bare.world.Find("Event"), nullptr);
}

struct DoorCase {
    const char* name;
    bool startOpen;
    bool open;
    bool lock;
    // The expected doorStatus: 1 for open, 0 for closed.
    int status;
    bool locked;
};

class EventDoor : public testing::TestWithParam<DoorCase> {};

TEST_P(EventDoor, BringsTheDoorToItsStateAndLocksAfterOrUnlocksFirst) {
    const DoorCase& c = GetParam();
    // The interactable starts locked in each case, so the cases that end unlocked prove that the
    // event cleared the lock.
    Events e(R"({ "name": "Door", "components": [ { "type": "AudioSource", "playOnAwake": false },
                 { "type": "Interactable", "locked": true }, { "type": "objDoor",
                   "doorOpenSound": "clip:gun_reload" } ] },
               { "name": "Switch", "components": [ { "type": "Event_Door", "_Door": "Door",
                   "_Open": )" +
             std::string(c.open ? "true" : "false") + R"(, "_Lock": )" +
             (c.lock ? "true" : "false") + " } ] }");
    objDoor& door = e.Get<objDoor>("Door");
    if (c.startOpen) {
        door.OpenDoorManual();
        e.Run(1.0);
    }
    // Counted after the manual opening, so a sound from preparing the door is not taken for one
    // caused by the event.
    const size_t sounds = e.Get<hw::AudioSource>("Door").oneShots().size();
    e.world.Find("Switch")->GetComponent<Event_Door>()->Action();
    e.Run(1.0);
    EXPECT_EQ(door.doorStatus, c.status);
    EXPECT_EQ(e.Get<Interactable>("Door").locked, c.locked);
    if (c.startOpen == c.open) {
        EXPECT_EQ(e.Get<hw::AudioSource>("Door").oneShots().size(), sounds);  // not moved
    }
}

INSTANTIATE_TEST_SUITE_P(
    Doors, EventDoor,
    testing::Values(DoorCase{"OpenLockedAndLeaveUnlocked", false, true, false, 1, false},
                    DoorCase{"SlamAndLock", true, false, true, 0, true},
                    DoorCase{"AlreadyOpenStays", true, true, false, 1, false},
                    DoorCase{"ClosedStaysAndLocks", false, false, true, 0, true}),
    test::CaseName());

struct PushCase {
    const char* name;
    // More than one flag may be set. Up beats forward and right beats left, whatever order the
    // JSON lists them in would suggest, since the result is a single unit vector and not a sum.
    const char* directions;
    hw::Vector3 expected;
};

class EventPush : public testing::TestWithParam<PushCase> {};

TEST_P(EventPush, TheLastTickedDirectionWinsAndABodyIsAdded) {
    const PushCase& c = GetParam();
    Events e(R"({ "name": "Crate", "position": [0, 3, 8], "rotation": [0, 90, 0],
                 "components": [ { "type": "BoxCollider", "size": [0.5, 0.5, 0.5] } ] },
               { "name": "Push", "components": [ { "type": "Event_MoveObject", "_MovePower": 200,
                   "_SceneObject": "Crate", "selectDirection": )" +
             std::string(c.directions) + " } ] }");
    Event_MoveObject& push = e.Get<Event_MoveObject>("Push");
    // The crate is turned by 90 degrees, yet the plain axis is expected: direction() gives the
    // choice before it is turned into the crate's frame.
    EXPECT_EQ(push.direction(), c.expected);
    push.Action();
    // The crate is declared with just a collider, so a rigidbody found here was added by Action,
    // even in the case with no direction.
    ASSERT_NE(e.Object("Crate").GetComponent<hw::Rigidbody>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, EventPush,
    testing::Values(
        PushCase{"ForwardAndUpPushesUp", R"({ "forward": true, "up": true })", {0, 1, 0}},
        PushCase{"NoneIsZero", "{}", {0, 0, 0}},
        PushCase{"LeftAndRightPushesRight", R"({ "left": true, "right": true })", {1, 0, 0}},
        PushCase{"Back", R"({ "back": true })", {0, 0, -1}}),
    test::CaseName());

TEST(EventPush, PushesInTheObjectsOwnFrame) {
    // At y = 0.25 the 0.5 m cube has its underside at height 0.
    Events e(R"({ "name": "Crate", "position": [0, 0.25, 8], "rotation": [0, 90, 0],
                 "components": [ { "type": "BoxCollider", "size": [0.5, 0.5, 0.5] } ] },
               { "name": "Push", "components": [ { "type": "Event_MoveObject", "_MovePower": 400,
                   "_SceneObject": "Crate", "selectDirection": { "forward": true } } ] })");
    e.Get<Event_MoveObject>("Push").Action();
    e.Run(0.1);
    const hw::Vector3 v = e.Get<hw::Rigidbody>("Crate").velocity();
    EXPECT_GT(v.x, 0.5f);  // turned 90 degrees: its forward is world +x
    EXPECT_NEAR(v.z, 0, 0.05f);
}

struct AmmoCase {
    const char* name;
    // The box gets 16 minus this count: 7 carried gives 9, 15 gives 1, and 16 or more leaves the
    // box hidden. Amounts of 1 and 8 show the small picture, 9 the medium and 16 the large one.
    int carried;
    bool shown;
    const char* label;
    const char* picture;
};

class EventAmmo : public testing::TestWithParam<AmmoCase> {};

TEST_P(EventAmmo, FillsTheBoxWithWhatTheGunLacks) {
    const AmmoCase& c = GetParam();
    Events e(R"({ "name": "Box", "active": false,
                 "components": [ { "type": "MeshRenderer", "mesh": "cube" }, { "type": "objAmmo" } ],
                 "children": [ { "name": "Count", "components": [ { "type": "TextMesh3D" } ] } ] },
               { "name": "Spawn", "components": [ { "type": "Event_SpawnAmmo", "_TargetAmmoBox": "Box",
                   "_TexAmmoBox1": "texture:ammo_small", "_TexAmmoBox2": "texture:ammo_medium",
                   "_TexAmmoBox3": "texture:ammo_large" } ] })");
    e.Get<Gun>(kGun).SetAmmo(c.carried);
    e.Get<Event_SpawnAmmo>("Spawn").Action();
    hw::GameObject* found = e.world.Find("Box");  // active objects only
    EXPECT_EQ(found != nullptr, c.shown);
    // The hidden cases must return here: found is null, and std::stoi would throw on their empty
    // label.
    if (!c.shown) return;
    EXPECT_EQ(found->GetComponent<objAmmo>()->_AmmunitionAmount, std::stoi(c.label));
    EXPECT_EQ(e.Get<hw::TextMesh3D>("Box/Count").text, c.label);
    EXPECT_EQ(found->GetComponent<hw::Renderer>()->material().mainTexture()->name(), c.picture);
}

INSTANTIATE_TEST_SUITE_P(Counts, EventAmmo,
                         testing::Values(AmmoCase{"SevenLeft", 7, true, "9", "ammo_medium"},
                                         AmmoCase{"EightLeft", 8, true, "8", "ammo_small"},
                                         AmmoCase{"None", 0, true, "16", "ammo_large"},
                                         AmmoCase{"OneShort", 15, true, "1", "ammo_small"},
                                         AmmoCase{"Enough", 16, false, "", ""},
                                         AmmoCase{"More", 30, false, "", ""}),
                         test::CaseName());

struct TeleportCase {
    const char* name;
    float timer;
    bool staticY;
};

class EventTeleport : public testing::TestWithParam<TeleportCase> {};

TEST_P(EventTeleport, SendsThePlayerBehindClosedEyesAndBringsItBack) {
    const TeleportCase& c = GetParam();
    Events e(R"({ "name": "Target", "position": [6, 3, 6] },
               { "name": "Jump", "components": [ { "type": "Event_Teleport", "_TargetTransform": "Target",
                   "Timer": )" +
             std::to_string(c.timer) + R"(, "_StaticY": )" + (c.staticY ? "true" : "false") +
             " } ] }");
    hw::Transform& player = e.Object("Player").transform();
    player.SetPosition({1, 0.92f, 1});
    e.Run(0.2);
    Event_Teleport& jump = e.Get<Event_Teleport>("Jump");
    jump.Action();
    EXPECT_TRUE(jump._Active);
    hw::Vector3 left = player.position();
    double leftAt = 0;
    // `left` is read before each step, so when the player lands at x = 6 it still holds the last
    // position before the jump. `leftAt` stays 0 until then, which is a usable mark because the
    // world clock has already advanced.
    for (int i = 0; i < 30 && leftAt == 0; ++i) {
        left = player.position();
        e.world.Step();
        if (std::abs(player.position().x - 6) < 1e-3f) leftAt = e.world.time().time();
    }
    ASSERT_GT(leftAt, 0);
    // The target is at height 3. With _StaticY the player keeps the height it left from and takes
    // just the target's x and z.
    EXPECT_NEAR(player.position().y, c.staticY ? left.y : 3.0f, 1e-3f);  // in the frame it lands
    jump.Action();  // ignored while one is under way
    if (c.timer <= 0) {
        e.Run(0.2);
        EXPECT_FALSE(jump._Active);
        EXPECT_NEAR(player.position().x, 6, 1e-3f);
        return;
    }
    // The distance includes height, so the player has to come back to the full position it left,
    // not merely the same spot on the map. The 10 s limit stops the loop if it never does.
    while (hw::Vector3::Distance(player.position(), left) > 1e-3f &&
           e.world.time().time() - leftAt < 10)
        e.world.Step();
    const double away = e.world.time().time() - leftAt;
    EXPECT_GE(away, 3.2 - 1e-9);
    // For a timer of 3 the player is away 3.2 s, with up to three frames of 1/60 s on top, so at
    // most 3.25 s. The tiny extra terms absorb rounding in the clock.
    EXPECT_LE(away, 3.2 + 3.0 / 60 + 1e-6);
    EXPECT_TRUE(jump._Active);  // the eyes open again first
    e.Run(0.15);
    EXPECT_FALSE(jump._Active);
}

INSTANTIATE_TEST_SUITE_P(Timers, EventTeleport,
                         testing::Values(TeleportCase{"ReturnsAfterThree", 3, false},
                                         TeleportCase{"KeepsItsHeight", 3, true},
                                         TeleportCase{"NoReturn", 0, false}),
                         test::CaseName());

TEST(EventActions, SetUpFailuresRemoveOrSwitchOffTheirObject) {
    // Mute has no audio source or clip and NoBox names no target box, so both fail during set-up.
    // Plain is complete and has to survive beside them.
    Events e(R"({ "name": "Mute", "components": [ { "type": "Event_Audio" } ] },
               { "name": "NoBox", "components": [ { "type": "Event_SpawnAmmo" } ] },
               { "name": "Plain", "components": [ { "type": "Event_SceneObject", "_State": false,
                   "_SceneObject": "Lamp" },
                   { "type": "Event_Animation", "_AnimationObject": "Lamp",
                     "_AnimationClip": "motion:door_open" } ] },
               { "name": "Lamp" })");
    e.world.Step();
    EXPECT_TRUE(e.world.log().Contains("Component Missing!"));
    EXPECT_TRUE(e.world.log().Contains("AmmoBox target missing!"));
    EXPECT_EQ(e.world.Find("Mute"), nullptr);
    EXPECT_EQ(e.world.Find("NoBox"), nullptr);
    hw::GameObject& lamp = e.Object("Lamp");
    // Lamp is declared without components, so the animation player found here was put there by the
    // event. This runs before the scene-object action because that one switches Lamp off.
    e.Object("Plain").GetComponent<Event_Animation>()->Action();
    EXPECT_TRUE(lamp.GetComponent<hw::AnimationPlayer>()->isPlaying());
    e.Object("Plain").GetComponent<Event_SceneObject>()->Action();
    EXPECT_FALSE(lamp.activeSelf());
}

}  // namespace
}  // namespace ward
