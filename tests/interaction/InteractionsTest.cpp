/*
 * Drives the player's interaction controller with the whole rig: what the view recognises, how
 * reticle, caption and hand respond, and what a use does to things that are used, inspected or
 * carried. ViewWorld loads the rig and places thin boxes in front of the camera at measured
 * distances. The tests run frames so that the controller can recognise them, then use them by
 * calling Action or by feeding input. Results are read from the controller's fields, the scene and
 * the log. Settings are applied during loading, so a test picks its input mode when it creates the
 * world.
 */
#include <gtest/gtest.h>

#include "InteractionTestSupport.h"
#include "interaction/Interactable.h"
#include "interaction/InteractionHint.h"
#include "interaction/Interactions.h"
#include "interaction/objCameraMove.h"
#include "interaction/objPickup.h"
#include "interaction/objWatchable.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/headset/HeadsetInput.h"
#include "platform/input/InputFeed.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/TextLabel.h"
#include "player/LeftHand.h"
#include "player/ReticleSprite.h"
#include "player/TouchControls.h"
#include "progression/Management.h"
#include "progression/Settings.h"
#include "ui/Underline.h"

namespace ward {
namespace {

constexpr const char* kCamera = "Player/Body/UpperBody/Head/Main Camera";
// Reticle states as look() returns them: 1 for something in view that cannot be used yet, 2 for
// something that can, or for an enemy; 0 is idle.
constexpr int kNegative = 1;
constexpr int kPositive = 2;

// The whole player rig on a floor with the manager and an item tray of its own; things are
// put in front of the camera in code, their near face at a given distance.
struct ViewWorld : test::SceneWorld {
    explicit ViewWorld(const std::function<void(Settings&)>& configure = {}) {
        Load(test::RigLevel(), configure);
        world.Step();
    }
    Interactions& controller() { return Get<Interactions>(std::string(kCamera) + "/Interaction"); }
    hw::Transform& camera() { return Object(kCamera).transform(); }
    int look() { return controller()._ReticleSprite->_Status; }
    hw::GameObject& tray() { return *world.FindWithTag("ItemTray"); }

    // A thin box whose near face is `distance` in front of the camera (x to the side).
    hw::GameObject& Put(const std::string& name, float distance, float side = 0) {
        hw::GameObject& go = world.CreateGameObject(name);
        const hw::Transform& cam = camera();
        // The box is 0.1 deep, so its centre goes 0.05 behind the wanted near face: for 1.85 the
        // centre lies at 1.90. Taking over the camera's rotation keeps that face square to the
        // view.
        go.transform().SetPosition(cam.position() + cam.forward() * (distance + 0.05f) +
                                   cam.right() * side);
        go.transform().SetRotation(cam.rotation());
        go.AddComponent<hw::BoxCollider>().size = {0.4f, 0.4f, 0.1f};
        return go;
    }
    // No frame has run with the object when it is returned, so callers can set its fields first
    // and then step the world until the controller has seen it.
    Interactable& PutInteractable(const std::string& name, float distance) {
        hw::GameObject& go = Put(name, distance);
        Interactable& i = go.AddComponent<Interactable>();
        return i;
    }
    hw::GameObject& PutEnemy(const std::string& name, float distance) {
        hw::GameObject& go = Put(name, distance);
        go.SetTag("Enemy");
        go.SetLayer(8);
        return go;
    }
    hw::InputFeed& feed() { return world.Module<hw::InputSystem>().feed(); }
    std::string caption() {
        return Get<hw::TextLabel>(std::string(kCamera) + "/Interaction/Caption/Underline").text;
    }
};

struct ReachCase {
    const char* name;
    bool enemy;
    float distance;
    bool recognised;
};

class Reach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(Reach, RecognisesUpToItsDistanceLimit) {
    const ReachCase& c = GetParam();
    ViewWorld w;
    if (c.enemy)
        w.PutEnemy("Thing", c.distance);
    else
        w.PutInteractable("Thing", c.distance);
    w.world.Steps(2);
    const auto& seen = w.controller().lastRecognized;
    EXPECT_EQ(seen && seen->name() == "Thing", c.recognised);
}

// The limits are inclusive: 1.85 for interactables and 15 for enemies, with a hundredth more
// already out of reach.
INSTANTIATE_TEST_SUITE_P(Limits, Reach,
                         ::testing::Values(ReachCase{"InteractableAtLimit", false, 1.85f, true},
                                           ReachCase{"InteractableJustBeyond", false, 1.86f, false},
                                           ReachCase{"EnemyAtLimit", true, 15.0f, true},
                                           ReachCase{"EnemyJustBeyond", true, 15.01f, false}),
                         test::CaseName{});

TEST(Interactions, TheNearestHitDecides) {
    ViewWorld w;
    // Far is within its own limit of 1.85, so it would be recognised if the enemy's box did not
    // stand in front of it.
    w.PutInteractable("Far", 1.5f);
    w.PutEnemy("Near", 1.0f);
    w.world.Steps(2);
    ASSERT_TRUE(w.controller().lastRecognized);
    EXPECT_EQ(w.controller().lastRecognized->name(), "Near");
    EXPECT_EQ(w.look(), kPositive) << "an unarmed player sees an enemy without a hand";
}

TEST(Interactions, FocusMovesFromOneThingToTheNext) {
    ViewWorld w;
    Interactable& first = w.PutInteractable("First", 1.0f);
    // The caption takes _Name, while lastRecognized gives the scene object, so a name unlike the
    // object's tells the two apart.
    first._Name = "Chest";
    w.world.Steps(2);
    EXPECT_EQ(w.caption(), "Chest");
    EXPECT_EQ(w.look(), kPositive);
    EXPECT_EQ(w.controller()._LastRecognizedInteractable.get(), &first);
    const LeftHand& hand = *w.controller()._LeftHand;
    EXPECT_EQ(hand._TargetPosition, hand._OriginalPosition) << "the hand rises";
    // Five units aside takes the first box out of view, and the second arrives before another
    // frame runs, so focus passes from one to the other with no idle frame between.
    first.transform().SetPosition(first.transform().position() + hw::Vector3{5, 0, 0});
    w.PutInteractable("Second", 1.2f);
    w.world.Steps(2);
    EXPECT_EQ(w.caption(), "Second");
    EXPECT_EQ(w.controller().lastRecognized->name(), "Second");
    // Looking at nothing: idle, no caption.
    w.Object("Second").transform().SetPosition({50, 50, 50});
    w.world.Steps(2);
    EXPECT_FALSE(w.controller().lastRecognized);
    EXPECT_EQ(w.look(), 0);
    EXPECT_FALSE(
        w.Get<hw::TextLabel>(std::string(kCamera) + "/Interaction/Caption/Underline").enabled());
}

TEST(Interactions, TheKeyArrivingWhileLookingUnlocksTheCaption) {
    ViewWorld w;
    Interactable& door = w.PutInteractable("Door", 1.0f);
    door.itemName = "Key";
    w.world.Steps(2);
    EXPECT_EQ(w.look(), kNegative);
    EXPECT_EQ(w.caption(), "Door");
    // A bare object of the right name under the tray is enough to count as the key. The view stays
    // on the door, so the controller has to check the lock again although its focus has not
    // changed.
    w.world.CreateGameObject("Key", &w.tray().transform());
    w.world.Step();
    EXPECT_EQ(w.look(), kPositive);
    EXPECT_EQ(w.caption(), "Unlock Door");
}

TEST(Interactions, StageLockedIsOpenableAtItsStage) {
    ViewWorld w;
    Interactable& door = w.PutInteractable("Gate", 1.0f);
    door.stageNumber = 3;
    w.world.Steps(2);
    EXPECT_EQ(w.look(), kNegative);
    // The stage also changes under an unchanged focus, and one frame later reticle and caption
    // must have followed.
    w.Get<Management>("Management").Stage = 3;
    w.world.Step();
    EXPECT_EQ(w.look(), kPositive);
    EXPECT_EQ(w.caption(), "Unlock Gate");
}

auto Gaze = [](Settings& s) { s.useVR = true; };

TEST(Interactions, GazeDwellUsesOnceAndLookingAwayCancels) {
    ViewWorld w(Gaze);
    ASSERT_EQ(w.controller().InputMode, 2);
    Interactable& thing = w.PutInteractable("Thing", 1.0f);
    w.world.Step();
    // The dwell ends between 1.2 and 1.4 seconds of looking, so these two runs bracket it. The 3
    // seconds after that would hold two more dwells and must add nothing.
    w.Run(1.2);
    EXPECT_EQ(w.world.log().Count("Interactable:Action"), 0u);
    w.Run(0.2);
    EXPECT_EQ(w.world.log().Count("Interactable:Action"), 1u);
    EXPECT_TRUE(w.world.log().Contains("AutoClick!"));
    w.Run(3.0);
    EXPECT_EQ(w.world.log().Count("Interactable:Action"), 1u) << "not again while still looking";

    const hw::Vector3 there = thing.transform().position();
    thing.transform().SetPosition({50, 50, 50});
    w.Run(0.1);
    thing.transform().SetPosition(there);
    // One second is short of the dwell, so looking away now must cancel the pending use; with the
    // half second that follows, a dwell left running would have reached 1.5 and fired.
    w.Run(1.0);
    thing.transform().SetPosition({50, 50, 50});  // away before the dwell ends
    w.Run(0.5);
    EXPECT_EQ(w.world.log().Count("Interactable:Action"), 1u);
    thing.transform().SetPosition(there);
    w.Run(1.4);
    EXPECT_EQ(w.world.log().Count("Interactable:Action"), 2u) << "back again: a new dwell";
}

TEST(Interactions, GazeNeverFocusesWatchables) {
    ViewWorld w(Gaze);
    w.PutInteractable("Photo", 1.0f).gameObject().AddComponent<objWatchable>();
    w.world.Step();
    // Two seconds exceed the dwell, so a focused watchable would have been used by now.
    w.Run(2.0);
    EXPECT_FALSE(w.controller()._LastRecognizedInteractable);
    EXPECT_FALSE(w.controller()._Watching);
    EXPECT_EQ(w.world.log().Count("AutoClick!"), 0u);
}

TEST(Interactions, InspectingGuardsThePutBackFor0_7s) {
    ViewWorld w;
    Interactable& photo = w.PutInteractable("Photo", 1.0f);
    photo.gameObject().AddComponent<objWatchable>();
    const hw::Vector3 lying = photo.transform().position();
    w.world.Steps(2);
    Interactions& c = w.controller();
    c.Action();
    // The interactable is used first, then the inspection starts.
    const auto& lines = w.world.log().lines();
    // Gives the position of the first line that matches exactly, so that comparing two positions
    // gives the order of events.
    auto at = [&](const char* text) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].text == text) return static_cast<int>(i);
        return -1;
    };
    EXPECT_LT(at("Interactions:Interact"), at("Interactable:Action"));
    EXPECT_LT(at("Interactable:Action"), at("Interactions:LookUp"));
    EXPECT_TRUE(c._Watching);
    w.Run(0.3);
    // The photo hangs under the slot while inspected, so a local position of zero means that it
    // has arrived.
    EXPECT_NEAR(photo.transform().localPosition().magnitude(), 0, 0.01) << "glided into the slot";
    c.Action();
    EXPECT_TRUE(c._Watching) << "too early to put back";
    // 0.3 plus 0.5 makes 0.8 seconds since the inspection began, past the 0.7 guard; the attempt
    // at 0.3 fell inside it.
    w.Run(0.5);
    c.Action();
    EXPECT_FALSE(c._Watching);
    // carriedObject outlasts _Watching: it stays set until the photo is back in its place, and a
    // use in that span does nothing.
    EXPECT_TRUE(c.carriedObject) << "returning";
    c.Action();  // nothing while it returns
    w.Run(0.8);
    EXPECT_FALSE(c.carriedObject);
    EXPECT_NEAR(hw::Vector3::Distance(photo.transform().position(), lying), 0, 0.01);
    EXPECT_EQ(photo.gameObject().layer(), 0);
}

struct DropCase {
    const char* name;
    bool wall;
    bool overlap;
    bool dropped;
};

class Drop : public ::testing::TestWithParam<DropCase> {};

TEST_P(Drop, RefusedWhenBlockedOrOverlapping) {
    const DropCase& c = GetParam();
    ViewWorld w;
    hw::GameObject& mug = w.Put("Mug", 1.0f);
    mug.GetComponent<hw::BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
    mug.AddComponent<hw::Rigidbody>().SetUseGravity(false);
    mug.AddComponent<Interactable>();
    mug.AddComponent<objPickup>();
    w.world.Steps(2);
    Interactions& ctl = w.controller();
    ctl.Action();
    ASSERT_TRUE(ctl._Pickup);
    EXPECT_EQ(mug.layer(), 5);
    if (c.wall) {
        // Held at arm's length, so that the wall stands clear of the player's capsule.
        ctl._PickupSlot->SetPosition(w.camera().position() + w.camera().forward() * 1.5f);
        // The scale widens the wall to 1.6 by 1.6 and leaves it 0.1 deep, from 0.8 to 0.9 in front
        // of the camera, so it cuts off the mug held at 1.5.
        w.Put("Wall", 0.8f).transform().SetLocalScale({4, 4, 1});
    }
    if (c.overlap) {
        hw::GameObject& shelf = w.world.CreateGameObject("Shelf");
        shelf.transform().SetPosition(mug.transform().position());
        // A cube of 0.05 at the centre of the 0.1 mug lies wholly inside it, so the refusal comes
        // from the overlap and not from something standing in between.
        shelf.AddComponent<hw::BoxCollider>().size = {0.05f, 0.05f, 0.05f};
    }
    w.Run(0.1);
    ctl.Action();  // looking at nothing usable drops what is carried
    // A refused drop changes nothing: the mug keeps its parent and layer 5. A successful one
    // detaches it to the scene root and moves it to layer 12.
    EXPECT_EQ(ctl._Pickup, !c.dropped);
    EXPECT_EQ(mug.transform().parent() == nullptr, c.dropped);
    EXPECT_EQ(mug.layer(), c.dropped ? 12 : 5);
}

INSTANTIATE_TEST_SUITE_P(Cases, Drop,
                         ::testing::Values(DropCase{"Clear", false, false, true},
                                           DropCase{"WallBetween", true, false, false},
                                           DropCase{"InsideAShelf", false, true, false}),
                         test::CaseName{});

TEST(Interactions, FixedCameraTurnsEachTimeAndLeavesPositionOnly) {
    ViewWorld w;
    hw::GameObject& spot = w.world.CreateGameObject("Spot");
    spot.transform().SetPosition({2, 1.5f, 2});
    Interactions& c = w.controller();
    // The fixed camera moves and turns the camera's parent, so that is what the test measures.
    hw::Transform& head = *w.camera().parent();
    const hw::Vector3 home = head.localPosition();
    const float heading = head.localEulerAngles().y;
    auto turned = [&] {
        // The absolute value makes 180 and -180 equal, since half a turn may come out with either
        // sign.
        return std::fabs(hw::Mathf::DeltaAngle(heading, head.localEulerAngles().y));
    };
    c.FixedCam(&spot.transform());
    EXPECT_NEAR(hw::Vector3::Distance(head.position(), {2, 1.5f, 2}), 0, 1e-4);
    EXPECT_NEAR(turned(), 180, 1e-3);
    c.FixedCamOff();
    EXPECT_FALSE(c.fixedCam);
    EXPECT_NEAR(hw::Vector3::Distance(head.localPosition(), home), 0, 1e-5);
    EXPECT_NEAR(turned(), 180, 1e-3) << "the turn is not undone";
    c.FixedCam(&spot.transform());
    c.FixedCam(&spot.transform());
    // One half turn was left over from before, so these two make three, 540 degrees in all, which
    // again reads as 180.
    EXPECT_NEAR(turned(), 180, 1e-3) << "two more half turns";
    // The count is of whole lines, or the ExitFixedCam line would add a fourth.
    EXPECT_EQ(w.world.log().Count("FixedCam"), 3u);
    EXPECT_TRUE(w.world.log().Contains("ExitFixedCam"));
}

TEST(Interactions, GamepadUseNeedsARelease) {
    ViewWorld w([](Settings& s) {
        s.useVR = true;
        s.useController = true;
        s.btnFire1 = hw::KeyCode::JoystickButton0;
    });
    ASSERT_EQ(w.controller().InputMode, 4);
    w.PutInteractable("Thing", 1.0f);
    w.world.Steps(2);
    w.feed().Key(hw::KeyCode::JoystickButton0, true);
    w.Run(0.5);
    EXPECT_EQ(w.world.log().Count("Interactable:Action"), 1u);
    w.feed().Key(hw::KeyCode::JoystickButton0, false);
    // Holding the button for half a second gave one use. This frame lets the controller see the
    // release, without which the next press would look like the same one.
    w.world.Step();
    w.feed().Key(hw::KeyCode::JoystickButton0, true);
    w.world.Step();
    EXPECT_EQ(w.world.log().Count("Interactable:Action"), 2u);
}

TEST(Interactions, PauseModeSeesOnlyToolLayersAndKeepsTheDwellPace) {
    ViewWorld w(Gaze);
    Interactions& c = w.controller();
    w.PutInteractable("Thing", 1.0f);
    w.world.Steps(2);
    c.ModForPauseEnter();
    w.world.Step();
    EXPECT_FALSE(c.lastRecognized) << "a Default-layer thing is not seen while paused";
    w.Object("Thing").SetLayer(9);
    // Layer 9 brings the thing back into view. Time now runs at a millionth of its pace, so a
    // dwell that still completes within 1.4 seconds shows that it does not follow the time scale.
    hw::Time::SetTimeScale(0.000001f);
    w.Run(1.4);
    EXPECT_EQ(w.world.log().Count("Interactable:Action"), 1u);
    c.ModForPauseExit();
    hw::Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(c.speed, 1.0f);
}

// On the touchscreen the interact button is the only way to put a carried thing down, so it
// stays while the view rests on nothing usable.
TEST(Interactions, TouchKeepsTheInteractButtonWhileCarrying) {
    ViewWorld w(test::kTouch);
    hw::GameObject& mug = w.Put("Mug", 1.0f);
    mug.AddComponent<hw::Rigidbody>().SetUseGravity(false);
    mug.AddComponent<Interactable>();
    mug.AddComponent<objPickup>();
    w.world.Steps(2);
    Interactions& ctl = w.controller();
    hw::GameObject& button = *ctl._TouchControls->_Fire1;
    EXPECT_TRUE(button.activeSelf()) << "something usable in view";
    ctl.Action();
    // These frames let the controller update its view: the carried mug is no longer recognised, so
    // carrying alone has to keep the button.
    w.world.Steps(2);
    EXPECT_FALSE(ctl.lastRecognized);
    EXPECT_TRUE(button.activeSelf()) << "carrying, looking at nothing";
    ctl.Action();
    EXPECT_FALSE(ctl._Pickup);
    EXPECT_FALSE(button.activeSelf()) << "put down: the standard layout again";
}

struct UseCase {
    const char* name;
    test::Configure mode;
    int inputMode;
    std::function<void(ViewWorld&)> press;  // held from then on
};

class UseCommand : public ::testing::TestWithParam<UseCase> {};

TEST_P(UseCommand, OnePressHeldIsOneUse) {
    const UseCase& c = GetParam();
    ViewWorld w(c.mode);
    ASSERT_EQ(w.controller().InputMode, c.inputMode);
    w.PutInteractable("Thing", 1.0f);
    // The frames come before the press so that the thing is already in focus; on the touchscreen
    // the interact button must be showing before it can be touched.
    w.world.Steps(3);
    c.press(w);
    w.Run(1.5);
    EXPECT_EQ(w.world.log().Count("Interactable:Action"), 1u);
}

// Applies the gamepad preset first and then sets the use button, so that the preset cannot
// overwrite it.
const test::Configure kGamepadOnA = [](Settings& s) {
    test::kVRGamepad(s);
    s.btnFire1 = hw::KeyCode::JoystickButton0;
};

// Gaze presses nothing: the 1.5 seconds outlast the dwell, which makes the single use by itself.
// In the other modes the input stays down throughout, so a second use would be a repeat caused by
// holding.
INSTANTIATE_TEST_SUITE_P(
    Modes, UseCommand,
    ::testing::Values(UseCase{"Developer", test::kDeveloper, 0,
                              [](ViewWorld& w) { w.feed().Key(hw::KeyCode::E, true); }},
                      // The on-screen interact button, shown in the interact layout, lower right.
                      UseCase{"Touchscreen", test::kTouch, 1,
                              [](ViewWorld& w) {
                                  w.feed().TouchDown(1, {1140, 200});
                              }},
                      UseCase{"Gaze", test::kVR, 2, [](ViewWorld&) {}},
                      UseCase{"ScreenTap", test::kVRTouch, 3,
                              [](ViewWorld& w) { w.feed().PointerButton(0, true); }},
                      UseCase{
                          "Gamepad", kGamepadOnA, 4,
                          [](ViewWorld& w) { w.feed().Key(hw::KeyCode::JoystickButton0, true); }},
                      UseCase{"Headset", test::kHeadset, 5,
                              [](ViewWorld& w) {
                                  w.world.Module<hw::HeadsetInput>().SetButton(
                                      hw::HeadsetButton::PrimaryIndexTrigger, true);
                              }}),
    test::CaseName{});

}  // namespace
}  // namespace ward
