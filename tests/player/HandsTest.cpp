/*
 * Checks how the player's two hands rise, sink and change pose, how the right hand works with its
 * gun, and how the arms follow the view. The tests load the player rig in touchscreen mode, call
 * hand or arm methods or feed look angles, step a simulated world, and then read component fields,
 * local positions and animator states. Time passes only when a test steps the world, so the waits
 * in the hide sequence can be measured to within about a frame. Many tests first run for one
 * second, because the hands and the right arm are still settling into their hidden, locked state
 * just after loading.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/math/Mathf.h"
#include "platform/render/Renderer.h"
#include "player/Arm.h"
#include "player/Gun.h"
#include "player/LeftHand.h"
#include "player/RightHand.h"
#include "support/PlayerRig.h"

namespace ward {
namespace {

constexpr const char* kRightHand = "Player/Body/UpperBody/RightArm/RightHand";
constexpr const char* kLeftHand = "Player/Body/UpperBody/LeftArm/LeftHand";
constexpr const char* kRightArm = "Player/Body/UpperBody/RightArm";
constexpr const char* kLeftArm = "Player/Body/UpperBody/LeftArm";

// The rig in touchscreen mode; `armed` sets the right hand's field in the scene.
struct Hands : test::SceneWorld {
    // Arming is done by editing the level text before it loads, so the hand starts out armed.
    // Calling Armed() later would not be the same, since that also shows the hand at once.
    explicit Hands(bool armed = false) {
        std::string level = test::RigLevel();
        if (armed) {
            const std::string rig = R"("prefab": "PlayerRig",)";
            // The searched text must match the level exactly. If find() returned npos, replace()
            // would throw std::out_of_range and the test would stop there.
            level.replace(level.find(rig), rig.size(),
                          rig + R"( "overrides": { "Body/UpperBody/RightArm/RightHand":
                                      { "RightHand": { "armed": true } } },)");
        }
        Load(level, test::kTouch);
        // One frame runs before any test body, so the first checks see the rig after its first
        // update, not as it was loaded.
        world.Step();
    }
    RightHand& right() { return Get<RightHand>(kRightHand); }
    LeftHand& left() { return Get<LeftHand>(kLeftHand); }
    Gun& gun() { return Get<Gun>(std::string(kRightHand) + "/Gun"); }
    Arm& rightArm() { return Get<Arm>(kRightArm); }
    Arm& leftArm() { return Get<Arm>(kLeftArm); }
    hw::Animator& animator(const char* hand) { return Get<hw::Animator>(hand); }
    bool Visible(const char* hand) {
        return Object(hand).GetComponentInChildren<hw::Renderer>()->enabled();
    }
    hw::Vector3 Local(const char* hand) { return Object(hand).transform().localPosition(); }
    // Seconds until the hand's target pose becomes the hidden one, at most `limit`.
    template <class Hand>
    double UntilSinking(Hand& hand, double limit) {
        // This watches the target pose, not where the hand has got to, so it measures the wait
        // before sinking and leaves out the sinking itself. It returns 0 if the hidden pose is
        // already the target. On a timeout it returns at least `limit`, which is why callers pass
        // a limit well above the wait they expect.
        const double start = world.time().time();
        while (hand._TargetPosition != hand._HiddenPosition && world.time().time() - start < limit)
            world.Step();
        return world.time().time() - start;
    }
};

TEST(Hands, StartHiddenWithTheirArms) {
    Hands h;
    RightHand& r = h.right();
    // Both hidden poses are offsets from the original one. The right hand drops 0.15 and the left
    // 0.25, and both move by -0.1 in z.
    EXPECT_EQ(r._HiddenPosition, r._OriginalPosition + hw::Vector3(0, -0.15f, -0.1f));
    EXPECT_EQ(h.left()._HiddenPosition, h.left()._OriginalPosition + hw::Vector3(0, -0.25f, -0.1f));
    EXPECT_EQ(h.Local(kRightHand), r._HiddenPosition);
    EXPECT_FALSE(h.Visible(kRightHand));
    // The 9 is converted to float before dividing, so the expected value is about 5.294.
    EXPECT_FLOAT_EQ(r.slowspeed, 9 / 1.7f);
    EXPECT_FALSE(h.gun()._Active);
    EXPECT_FALSE(h.leftArm().locked);  // the left arm always follows at full rate
    h.Run(0.5);
    // The lock comes some time after loading, so this check needs the half second above it.
    EXPECT_TRUE(h.rightArm().locked);
    EXPECT_FALSE(h.Visible(kLeftHand));
    EXPECT_EQ(h.animator(kLeftHand).currentState(), "Hand_Idle");
}

TEST(Hands, TheLeftHandRisesAndSinksBackOutOfSight) {
    Hands h;
    h.Run(1.0);
    LeftHand& l = h.left();
    l.Animation_Push();
    l.ShowHand();
    EXPECT_TRUE(h.Visible(kLeftHand));
    EXPECT_FLOAT_EQ(l.speed, l.slowspeed);  // a hide has run before: the slow rise
    h.Run(1.5);
    // The rise is checked by distance with a small tolerance, since the hand need not land exactly
    // on its original position.
    EXPECT_LT(hw::Vector3::Distance(h.Local(kLeftHand), l._OriginalPosition), 0.01f);
    EXPECT_EQ(h.animator(kLeftHand).currentState(), "Hand_Push");

    l.HideHand();
    // The tolerance of 0.02 s is just over one frame at 60 frames a second (about 0.017 s),
    // because the change can only be seen at a frame boundary.
    EXPECT_NEAR(h.UntilSinking(l, 2), 0.4, 0.02);
    h.Run(2.0);
    EXPECT_FALSE(h.Visible(kLeftHand));
    // Nothing in the test asks for idle after the push, so the return to idle has to come from the
    // hide itself.
    EXPECT_EQ(h.animator(kLeftHand).currentState(), "Hand_Idle");
    EXPECT_LT(hw::Vector3::Distance(h.Local(kLeftHand), l._HiddenPosition), 0.02f);
}

// One row per way of hiding. `visible` and `state` are what is expected after the hand has sunk:
// out of sight and idle when unarmed, or lowered but still showing and holding when armed.
struct HideCase {
    const char* name;
    bool armed;
    double wait;  // before the hand starts to sink
    bool visible;
    const char* state;
};

class RightHandHide : public ::testing::TestWithParam<HideCase> {};

TEST_P(RightHandHide, WaitsThenSinksLoweredWithTheGunOrOutOfSight) {
    const HideCase& c = GetParam();
    // Arming through the scene keeps the hand out of sight at first, which the visibility check
    // below relies on.
    Hands h(c.armed);
    h.Run(1.0);
    RightHand& r = h.right();
    EXPECT_EQ(h.gun()._Active, c.armed);
    EXPECT_FALSE(h.Visible(kRightHand));  // armed from the start: only the gun shows
    r.ShowHand();
    h.Run(1.0);
    EXPECT_TRUE(h.Visible(kRightHand));
    EXPECT_FALSE(h.rightArm().locked);

    r.HideHand();
    // The slow speed is chosen by the call itself, before the wait has passed.
    EXPECT_FLOAT_EQ(r.speed, r.slowspeed);
    EXPECT_NEAR(h.UntilSinking(r, 3), c.wait, 0.02);
    // The arm has to be locked by the frame in which the hand gets its hidden target. Showing the
    // hand had unlocked it.
    EXPECT_TRUE(h.rightArm().locked);
    h.Run(2.0);
    EXPECT_EQ(h.Visible(kRightHand), c.visible);
    EXPECT_EQ(h.animator(kRightHand).currentState(), c.state);
    EXPECT_EQ(h.gun()._Active, c.armed);
}

// The armed hand waits 0.5 s longer than the unarmed one, 0.9 s against 0.4 s.
INSTANTIATE_TEST_SUITE_P(Armed, RightHandHide,
                         ::testing::Values(HideCase{"Unarmed", false, 0.4, false, "Hand_Idle"},
                                           HideCase{"ArmedWithTheGunActive", true, 0.9, true,
                                                    "Hand_Hold"}),
                         test::CaseName());

TEST(Hands, LookingBackWithinTheFirstWaitKeepsTheArmUnlocked) {
    Hands h;
    h.Run(1.0);
    RightHand& r = h.right();
    r.ShowHand();
    h.Run(0.5);
    r.HideHand();
    // 0.2 s is half of the 0.4 s wait of an unarmed hide, so the hide is still pending when the
    // hand is shown again.
    h.Run(0.2);
    r.ShowHand();
    EXPECT_FLOAT_EQ(r.speed, r.origspeed);
    // This runs well past the moment the first hide would have taken effect. If ShowHand() left it
    // pending, the arm would lock and the target would become the hidden pose.
    h.Run(1.0);
    EXPECT_FALSE(h.rightArm().locked);
    EXPECT_EQ(r._TargetPosition, r._OriginalPosition);
    EXPECT_TRUE(h.Visible(kRightHand));
}

TEST(Hands, ArmedShowsTheHandHoldingTheGunAtOnce) {
    Hands h;
    h.Run(1.0);
    RightHand& r = h.right();
    r.Armed();
    EXPECT_TRUE(r.armed);
    EXPECT_TRUE(h.gun()._Active);
    EXPECT_TRUE(h.Visible(kRightHand));
    // No frame has run since Armed(), so the hold pose must be entered directly. A cross-fade
    // would still be in progress and would fail the next check too.
    EXPECT_EQ(h.animator(kRightHand).currentState(), "Hand_Hold");
    EXPECT_FALSE(h.animator(kRightHand).IsInTransition());
    r.NotArmed();
    EXPECT_FALSE(r.armed);
    EXPECT_TRUE(h.gun()._Active);  // nothing else changes
}

TEST(Hands, ShootingNeedsAnArmedHandAReadyGunAndRounds) {
    Hands h;
    h.Run(1.0);
    RightHand& r = h.right();
    Gun& g = h.gun();
    // Two rounds are enough for two shots, with the third pull finding the gun empty. The refused
    // unarmed shot must not use one up.
    g.SetAmmo(2);
    EXPECT_FALSE(r.Shoot(nullptr));  // not armed
    EXPECT_EQ(g.GetAmmo(), 2);

    r.Armed();
    h.world.Step();
    EXPECT_TRUE(r.Shoot(nullptr));
    // The recoil may still be blending in or may already be the current state, so either one
    // counts.
    EXPECT_TRUE(h.animator(kRightHand).nextState().starts_with("Hand_Shoot") ||
                h.animator(kRightHand).currentState().starts_with("Hand_Shoot"));
    EXPECT_FALSE(r.Shoot(nullptr));  // cooling down
    EXPECT_EQ(g.GetAmmo(), 1);
    // 0.3 s is enough for the gun to be ready again, so the next shot tests the rounds and not the
    // cool-down.
    h.Run(0.3);
    EXPECT_TRUE(r.Shoot(nullptr));
    h.Run(0.3);
    hw::Animator& a = h.animator(kRightHand);
    // The hold pose is set by hand so that a recoil started by the empty shot would show up,
    // either as another state or as a transition.
    a.Play("Hand_Hold");
    EXPECT_FALSE(r.Shoot(nullptr));  // out of rounds: the dry click, no recoil
    EXPECT_EQ(a.currentState(), "Hand_Hold");
    EXPECT_FALSE(a.IsInTransition());
    const auto& shots = h.Get<hw::AudioSource>(std::string(kRightHand) + "/Gun").oneShots();
    // back() on an empty list is undefined behaviour, so the test must stop here if no sound was
    // played.
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots.back().clip->name(), "gun_empty");

    r.AddAmmo(5);
    // The count was 0 after two shots, so adding 5 gives exactly 5.
    EXPECT_EQ(g._Ammo, 5);
    EXPECT_EQ(
        h.Get<hw::AudioSource>(std::string(kRightHand) + "/Gun").oneShots().back().clip->name(),
        "gun_reload");
}

TEST(Hands, EveryShotPlaysARecoilAgainEvenTheSameOne) {
    Hands h;
    h.Run(1.0);
    RightHand& r = h.right();
    hw::Animator& a = h.animator(kRightHand);
    r.Armed();
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        // Calling the animation directly bypasses Shoot(), so neither ammunition nor the cool-down
        // limits the thirty repeats.
        r.Animation_Shoot();
        h.world.Step(0.001);  // the 0.001 s fade is over within the step
        ASSERT_TRUE(a.currentState().starts_with("Hand_Shoot"));
        // Between shots the world moves on by 0.05 s. A recoil that carried on instead of
        // restarting would read about 0.051 s here, far above the limit.
        EXPECT_LT(a.stateTime(), 0.0011f) << "shot " << i;  // begun afresh
        seen.insert(a.currentState());
        h.world.Step(0.05);
    }
    // Thirty shots must show exactly three different recoil states between them.
    EXPECT_EQ(seen.size(), 3u);
}

// Exactly one of the two method pointers is set, and `right` says which. R() and L() build the
// rows so that the null one is never called.
struct FadeCase {
    const char* name;
    bool right;
    void (RightHand::*rightOp)();
    void (LeftHand::*leftOp)();
    const char* state;
    float seconds;
};

class HandStateFades : public ::testing::TestWithParam<FadeCase> {};

TEST_P(HandStateFades, CrossFadeIntoTheirStateOverTheirTime) {
    const FadeCase& c = GetParam();
    Hands h;
    h.Run(1.0);
    const char* hand = c.right ? kRightHand : kLeftHand;
    hw::Animator& a = h.animator(hand);
    // "Idle" is a different state from "Hand_Idle", so even the idle rows have a change of state
    // to observe.
    a.Play("Idle");
    if (c.right)
        (h.right().*c.rightOp)();
    else
        (h.left().*c.leftOp)();
    // The step is shorter than the quickest fade in the table, 0.005 s, so the blend can be caught
    // partway.
    const float step = 0.0005f;
    h.world.Step(step);
    if (c.seconds <= step) {
        EXPECT_EQ(a.currentState(), c.state);
    } else {
        EXPECT_EQ(a.nextState(), c.state);
        // After one step the progress is step divided by fade time: 0.0005 / 0.04 = 0.0125 for a
        // push, or 0.1 for the right hand's reload.
        EXPECT_NEAR(a.transitionProgress(), step / c.seconds, 1e-4f);
    }
}

FadeCase R(const char* name, void (RightHand::*op)(), const char* state, float seconds) {
    return {name, true, op, nullptr, state, seconds};
}
FadeCase L(const char* name, void (LeftHand::*op)(), const char* state, float seconds) {
    return {name, false, nullptr, op, state, seconds};
}

INSTANTIATE_TEST_SUITE_P(
    States, HandStateFades,
    ::testing::Values(R("RightPush", &RightHand::Animation_Push, "Hand_Push", 0.04f),
                      R("RightGrab", &RightHand::Animation_Grab, "Hand_Grab", 0.03f),
                      R("RightLook", &RightHand::Animation_Look, "Hand_Look", 0.03f),
                      R("RightShow", &RightHand::Animation_Show, "Hand_Show", 0.03f),
                      R("RightPress", &RightHand::Animation_Press, "Hand_Press", 0.03f),
                      R("RightHold", &RightHand::Animation_Hold, "Hand_Hold", 0.1f),
                      R("RightIdle", &RightHand::Animation_Idle, "Hand_Idle", 0.04f),
                      R("RightReload", &RightHand::Animation_Reload, "Hand_Reload", 0.005f),
                      L("LeftPush", &LeftHand::Animation_Push, "Hand_Push", 0.04f),
                      L("LeftGrab", &LeftHand::Animation_Grab, "Hand_Grab", 0.03f),
                      L("LeftLook", &LeftHand::Animation_Look, "Hand_Look", 0.03f),
                      L("LeftShow", &LeftHand::Animation_Show, "Hand_Show", 0.03f),
                      L("LeftPress", &LeftHand::Animation_Press, "Hand_Press", 0.03f),
                      L("LeftHold", &LeftHand::Animation_Hold, "Hand_Hold", 0.1f),
                      L("LeftIdle", &LeftHand::Animation_Idle, "Hand_Idle", 0.04f),
                      L("LeftReload", &LeftHand::Animation_Reload, "Hand_Reload", 0.03f)),
    test::CaseName());

TEST(Arm, FollowsTheViewAndALockedArmKeepsItsLastLevelPitch) {
    Hands h;
    hw::InputFeed& feed = h.world.Module<hw::InputSystem>().feed();
    Arm& arm = h.rightArm();
    EXPECT_FLOAT_EQ(arm.lockspeed, 0.15f);
    feed.Look(10, 60);
    h.Run(2.0);
    const hw::Transform& t = h.Object(kRightArm).transform();
    EXPECT_TRUE(arm.locked);
    // DeltaAngle compares angles modulo 360, so a reading of 330 counts as -30. A plain
    // subtraction would fail for the upward look further down.
    EXPECT_NEAR(hw::Mathf::DeltaAngle(t.eulerAngles().y, 60), 0, 0.5f);
    EXPECT_NEAR(arm._LockedEulX, 10, 0.5f);

    feed.Look(-30, 60);  // looking up: the locked arm's pitch stays
    h.Run(2.0);
    EXPECT_NEAR(arm._LockedEulX, 10, 0.5f);
    EXPECT_NEAR(hw::Mathf::DeltaAngle(t.eulerAngles().x, 10), 0, 0.5f);

    // Once unlocked, the arm catches up with the pitch it had been ignoring, going from 10 to -30
    // while the view stays still.
    arm.UnlockArm();
    h.Run(1.0);
    EXPECT_FLOAT_EQ(arm.speed, 0.9f);
    EXPECT_NEAR(hw::Mathf::DeltaAngle(t.eulerAngles().x, -30), 0, 0.5f);
}

TEST(Arm, TheFollowRampsUpOverTheFirstSecond) {
    Hands h;
    Arm& arm = h.leftArm();
    h.world.Module<hw::InputSystem>().feed().Look(0, 90);
    h.world.Step();
    const float yaw1 = h.Object(kLeftArm).transform().eulerAngles().y;
    // Within the first frames the arm has moved only a little of the way.
    EXPECT_GT(yaw1, 0.5f);
    EXPECT_LT(yaw1, 10.0f);
    h.Run(1.0);
    // More than a second has passed since loading, yet the value is 1, so the ramp stops there
    // instead of growing on.
    EXPECT_FLOAT_EQ(arm.currentLerpTime, 1.0f);
    EXPECT_NEAR(h.Object(kLeftArm).transform().eulerAngles().y, 90, 0.5f);
}

}  // namespace
}  // namespace ward
