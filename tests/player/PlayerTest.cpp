/*
 * Drives the player rig in a loaded level and reads back what each call moved: transforms, faders,
 * wound overlays, sounds, animators and control components. Each test that needs the rig builds a
 * `Rig`, which loads the level under one control mode and steps a frame, so objects have started
 * before the first call. Effects that take time are watched by advancing the world with `Step` or
 * `Run`, so the seconds run before an expectation belong to what is tested. The parameterized
 * suites keep their cases in tables, where a row holds both the mode or input and the result
 * expected from it.
 */
#include <gtest/gtest.h>

#include <climits>

#include "interaction/Interactions.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Transform.h"
#include "platform/headset/ScreenFader.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterCapsule.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/PostProcessing.h"
#include "platform/render/SpriteRenderer.h"
#include "player/ControllerMovement.h"
#include "player/EditorMouseLook.h"
#include "player/OculusMovement.h"
#include "player/Player.h"
#include "player/RBCharacterController.h"
#include "player/Reticle.h"
#include "player/ReticleSprite.h"
#include "player/TouchMovement.h"
#include "player/VRMovement.h"
#include "support/PlayerRig.h"
#include "ui/TouchMenu.h"

namespace ward {
namespace {

using test::SceneWorld;

using test::kCamera;
using test::kHead;
// Prefix of the three wound overlays; `OverlayAlpha` appends a number from 1 to 3, giving for
// example ".../FXCanvas/Damage2".
const std::string kOverlays = std::string(kCamera) + "/FXCanvas/Damage";

using test::Configure;
using test::kDeveloper;
using test::kHeadset;
using test::kTouch;
using test::kVR;
using test::kVRGamepad;
using test::kVRTouch;

// The difficulty is captured by value, so the returned function stays valid after this call, while
// the rig is being loaded with it.
Configure WithDifficulty(int difficulty) {
    return [difficulty](Settings& s) { s.difficulty = difficulty; };
}

// The test level with the whole rig; the level manager sets up the mode's controls before
// the first frame.
struct Rig : SceneWorld {
    // The mode goes in together with the level, since the controls are chosen during loading. The
    // one frame stepped afterwards means a test sees a rig that has already started, not one fresh
    // from creation.
    explicit Rig(const Configure& mode, const std::string& extraObjects = "") {
        Load(test::RigLevel(extraObjects), mode);
        world.Step();
    }
    Player& player() { return Get<Player>("Player"); }
    RBCharacterController& rbcc() { return Get<RBCharacterController>("Player"); }
    hw::CharacterCapsule& capsule() { return Get<hw::CharacterCapsule>("Player"); }
    hw::Transform& root() { return Object("Player").transform(); }
    hw::Transform& head() { return Object(kHead).transform(); }
    hw::ScreenFader& fader() { return Get<hw::ScreenFader>(kCamera); }
    // Only 1 to 3 are meaningful for `n`, and the component is looked up anew on each call, so a
    // test can compare values from before and after a run.
    float OverlayAlpha(int n) { return Get<hw::Image>(kOverlays + std::to_string(n)).color.a; }
    hw::AudioSource& voice() { return Get<hw::AudioSource>("Player/Voice"); }
    hw::AudioSource& heartbeat() { return Get<hw::AudioSource>("Player/Heartbeat"); }
    // The path is relative to the player's root. An object that does not exist reads as inactive,
    // so a false result covers both a hidden object and a missing one.
    bool Active(const std::string& path) {
        hw::Transform* t = root().Find(path);
        return t && t->gameObject().activeSelf();
    }
    // Names of the clips the voice has started, in order.
    std::vector<std::string> VoiceClips() {
        // Clips stay in the list in starting order, so `back()` is the latest one and the size
        // tells how many were started.
        std::vector<std::string> names;
        for (const hw::AudioVoice& v : voice().oneShots()) names.push_back(v.clip->name());
        return names;
    }
};

TEST(Player, CreationFindsTheRig) {
    Rig r(kTouch);
    Player& p = r.player();
    // The damage and healing tables below all count from these 4 points, so changing the starting
    // health means recomputing them.
    EXPECT_EQ(p.HP, 4);
    EXPECT_TRUE(p.alive);
    EXPECT_EQ(p.cam.get(), &r.Get<hw::Camera>(kCamera));
    EXPECT_EQ(p._HeadTransform.get(), &r.head());
    // The rig's upright measures: the head 0.7 above the root and a capsule of 1.8. The crouch
    // test expects both values back after standing up again.
    EXPECT_FLOAT_EQ(p._InitialYHeadPosition, 0.7f);
    EXPECT_FLOAT_EQ(p._StandHeight, 1.8f);
    EXPECT_TRUE(p._RBCC && p._CC && p._Interactions && p._Interface && p._postProcessor);
    EXPECT_TRUE(p._DmgFX1 && p._DmgFX2 && p._DmgFX3);
    ASSERT_EQ(p._ScreenFades.size(), 1u);
    EXPECT_TRUE(p._Reticle && p._ReticleSprite);
    EXPECT_TRUE(p._Settings);
    EXPECT_TRUE(p.playrAnimator && p.camAnimator && p.ETCgo);
    EXPECT_TRUE(p.leftHandAnimator && p.rightHandAnimator);
}

struct LookupCase {
    const char* name;
    Configure mode;
};

class PlayerLookups : public ::testing::TestWithParam<LookupCase> {};

// Without settings and in every VR mode the body, camera motion and on-screen controls are
// not looked up; the hands always are.
TEST_P(PlayerLookups, NoBodyMotionOutsideTheTouchscreenMode) {
    Rig r(GetParam().mode);
    Player& p = r.player();
    EXPECT_FALSE(p.playrAnimator);
    EXPECT_FALSE(p.camAnimator);
    EXPECT_FALSE(p.ETCgo);
    EXPECT_TRUE(p.leftHandAnimator && p.rightHandAnimator);
    // Both calls have to cope with the null pointers checked above: `WakeEnd` has no on-screen
    // controls to show, and `StartMoving` has only the hands to animate.
    p.WakeEnd();
    EXPECT_FALSE(r.Active("Interface/TouchControls"));
    p.StartMoving();
    EXPECT_TRUE(p.isMoving);
    // No frame has run since `StartMoving`, so the change of state is still ahead and is read as
    // the next state, not the current one.
    EXPECT_EQ(p.leftHandAnimator->nextState(), "Motion");
    EXPECT_EQ(p.rightHandAnimator->nextState(), "Motion");
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayerLookups,
                         ::testing::Values(LookupCase{"Developer", kDeveloper},
                                           LookupCase{"VR", kVR},
                                           LookupCase{"VRGamepad", kVRGamepad},
                                           LookupCase{"Headset", kHeadset}),
                         test::CaseName());

// `strengths` and `hpAfter` run in parallel: entry i of the second is the health right after hit
// i, so both lists need the same length.
struct DamageCase {
    const char* name;
    int difficulty;  // 0: no settings object
    std::vector<int> strengths;
    std::vector<int> hpAfter;
};

class PlayerGetHit : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PlayerGetHit, DamageFollowsTheDifficulty) {
    const DamageCase& c = GetParam();
    Rig r(c.difficulty ? WithDifficulty(c.difficulty) : kDeveloper);
    Player& p = r.player();
    for (size_t i = 0; i < c.strengths.size(); ++i) {
        p.GetHit(c.strengths[i]);
        EXPECT_EQ(p.HP, c.hpAfter[i]) << "hit " << i;
        // Being alive is tied to health above 0, so a row ending at 0 and one ending far below it
        // both count as dead.
        EXPECT_EQ(p.alive, c.hpAfter[i] > 0) << "hit " << i;
        // A frame passes between hits, so the hits of a row arrive in different frames, unlike
        // those of the heartbeat and healing tests.
        r.world.Step();
    }
}

// On medium a hit costs its strength. Hard adds one, so strength 1 takes 4 to 2 and then to 0.
// Easy takes one off but costs at least one: 3 costs 2, while 2 and 1 cost 1. INT_MAX on hard
// costs 2147483648, which no longer fits an int, yet 4 minus that is -2147483644, which does.
// INT_MIN would raise health to 2147483652, so the result stops at INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Difficulties, PlayerGetHit,
    ::testing::Values(DamageCase{"MediumFourHitsKill", 2, {1, 1, 1, 1}, {3, 2, 1, 0}},
                      DamageCase{"HardEachHitCostsOneMore", 3, {1, 1}, {2, 0}},
                      DamageCase{"EasyStrengthOneCostsOne", 1, {1, 1}, {3, 2}},
                      DamageCase{"EasyStrengthThreeCostsTwo", 1, {3}, {2}},
                      DamageCase{"EasyStrengthTwoCostsOne", 1, {2}, {3}},
                      DamageCase{"NoSettingsNoAdjustment", 0, {2, 1}, {2, 1}},
                      DamageCase{"HitsAfterDeathAreIgnored", 3, {3, 1, 5}, {0, 0, 0}},
                      // Strengths come from level data and scripts: no overflow at the ends.
                      DamageCase{"HardGreatestStrength", 3, {INT_MAX}, {4 - 2147483648LL}},
                      DamageCase{"LeastStrengthSaturates", 2, {INT_MIN}, {INT_MAX}}),
    test::CaseName());

// Describes one single hit from full health; the health left over, not the strength, decides which
// overlay and which heartbeat change are expected.
struct WoundCase {
    const char* name;
    int difficulty;
    int strength;
    int overlayShown;  // 1..3
    bool heartbeatPlays;
    float heartbeatVolume;
};

class PlayerWounds : public ::testing::TestWithParam<WoundCase> {};

// Only the row of the new health applies: one overlay, and the heartbeat started or louder.
TEST_P(PlayerWounds, OneOverlayAndTheHeartbeatPerWoundLevel) {
    const WoundCase& c = GetParam();
    Rig r(WithDifficulty(c.difficulty));
    r.player().GetHit(c.strength);
    // Taken before any further frame runs, so the one clip found is the one started by the hit
    // itself. Which of the three hit sounds it is remains open.
    const std::vector<std::string> clips = r.VoiceClips();
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_TRUE(clips[0] == "player_hit_1" || clips[0] == "player_hit_2" ||
                clips[0] == "player_hit_3")
        << clips[0];
    // Half a second lets the chosen overlay fade in past 0.5. The other two must still be exactly
    // 0, which shows that they were not started at all.
    r.Run(0.5);
    for (int n = 1; n <= 3; ++n) {
        if (n == c.overlayShown) {
            EXPECT_GT(r.OverlayAlpha(n), 0.5f) << "overlay " << n;
        } else {
            EXPECT_EQ(r.OverlayAlpha(n), 0.0f) << "overlay " << n;
        }
    }
    EXPECT_EQ(r.heartbeat().isPlaying(), c.heartbeatPlays);
    EXPECT_NEAR(r.heartbeat().volume(), c.heartbeatVolume, 1e-5);
}

// A first wound leaves 3 and starts the heartbeat at its resting 0.4. A hit that lands directly on
// 2 or 1 skips that start, so the source stays silent, but its volume still rises by one step to
// 0.6. Falling three points at once also gives 0.6 and not 0.8, because the step is added once per
// hit and not once per point lost. Hard with strength 1 costs two points and so matches the second
// row.
INSTANTIATE_TEST_SUITE_P(Levels, PlayerWounds,
                         ::testing::Values(WoundCase{"FirstWound", 2, 1, 1, true, 0.4f},
                                           WoundCase{"TwoFromFull", 2, 2, 2, false, 0.6f},
                                           WoundCase{"HardOneFromFull", 3, 1, 2, false, 0.6f},
                                           WoundCase{"ThreeFromFull", 2, 3, 3, false, 0.6f}),
                         test::CaseName());

// Three separate hits pass through 3, 2 and 1 health, so the start and both volume steps happen:
// 0.4, 0.6, 0.8. All three overlays end up visible together, whereas one big hit shows a single
// overlay.
TEST(Player, HeartbeatGrowsLouderWithEachWound) {
    Rig r(WithDifficulty(2));
    Player& p = r.player();
    p.GetHit(1);
    EXPECT_TRUE(r.heartbeat().isPlaying());
    p.GetHit(1);
    EXPECT_NEAR(r.heartbeat().volume(), 0.6f, 1e-5);
    p.GetHit(1);
    EXPECT_NEAR(r.heartbeat().volume(), 0.8f, 1e-5);
    r.Run(1.0);
    for (int n = 1; n <= 3; ++n) EXPECT_GT(r.OverlayAlpha(n), 0.9f) << "overlay " << n;
}

// Three wounds in one frame, then left alone: one point back per 10 s, each undoing an
// overlay and 0.2 of heartbeat volume, full health just over 30 s later.
TEST(Player, RegainsHealthBackToFullInJustOverThirtySeconds) {
    Rig r(WithDifficulty(2));
    Player& p = r.player();
    for (int i = 0; i < 3; ++i) p.GetHit(1);
    ASSERT_EQ(p.HP, 1);
    // The clock starts in the frame of the hits. Since no frame lies between them, the wait begun
    // by the first wound is measured from the same moment as the last.
    const double start = r.world.time().time();
    std::vector<double> regained;
    int hp = p.HP;
    // The last point is due just after 30 s; the extra time leaves room for its overlay to fade
    // out before the final checks.
    while (r.world.time().time() - start < 31.5) {
        r.world.Step();
        // Health is compared frame by frame, so a point is recorded in the frame in which it
        // appears, and volume and playback are checked in that same frame.
        if (p.HP != hp) {
            hp = p.HP;
            regained.push_back(r.world.time().time() - start);
            // 0.4 at rest, 0.2 more for each of the second and third wound.
            const float volume = 0.4f + 0.2f * static_cast<float>(std::max(0, 3 - hp));
            // Going from 1 to 2 health expects 0.4 + 0.2 × 1 = 0.6, and 3 expects 0.4. At 4 the
            // term 3 - hp is negative and is cut to 0, so the volume rests at 0.4 while the sound
            // stops.
            EXPECT_NEAR(r.heartbeat().volume(), volume, 1e-5) << "HP " << hp;
            EXPECT_EQ(r.heartbeat().isPlaying(), hp < 4) << "HP " << hp;
        }
    }
    // Fatal, because the loop below reads three entries.
    ASSERT_EQ(regained.size(), 3u);
    EXPECT_EQ(p.HP, 4);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GE(regained[i], 10.0 * (i + 1)) << "point " << i;
        // The slack is the same 0.15 s for the third point as for the first, so small delays of
        // the single waits may not add up: the points belong in 10 to 10.15, 20 to 20.15 and 30 to
        // 30.15 s.
        EXPECT_LT(regained[i], 10.0 * (i + 1) + 0.15) << "point " << i;
    }
    for (int n = 1; n <= 3; ++n) EXPECT_LT(r.OverlayAlpha(n), 0.05f) << "overlay " << n;
    EXPECT_FALSE(r.heartbeat().isPlaying());
}

// The wait begun by the first hit ends at 10 s. The second hit at 6 s takes health to 2, and at
// 10.2 s it is back at 3. Had that hit restarted the wait, the point would come at 16 s and health
// would still be 2.
TEST(Player, AHitDuringTheWaitDoesNotRestartIt) {
    Rig r(WithDifficulty(2));
    Player& p = r.player();
    p.GetHit(1);
    r.Run(6.0);
    p.GetHit(1);
    EXPECT_EQ(p.HP, 2);
    r.Run(4.2);
    EXPECT_EQ(p.HP, 3);
}

struct DeathCase {
    const char* name;
    Configure mode;
    bool deathLook;         // the body plays "CamDeath"
    const char* nextScene;  // loaded by the death sequence, else the touch menu's panel
};

class PlayerDeath : public ::testing::TestWithParam<DeathCase> {};

TEST_P(PlayerDeath, StopsEverythingAndHandsOverToTheDeathSequence) {
    const DeathCase& c = GetParam();
    Rig r(c.mode);
    Player& p = r.player();
    // Walking has to be under way first, otherwise the later check that `isMoving` is false would
    // hold without death having stopped anything.
    p.StartMoving();
    p.GetHit(2);
    p.GetHit(5);
    EXPECT_FALSE(p.alive);
    EXPECT_FALSE(r.rbcc().active);
    EXPECT_FALSE(p.isMoving);
    EXPECT_EQ(r.VoiceClips().back(), "player_death");
    EXPECT_FALSE(r.heartbeat().isPlaying());
    // Read without a frame in between: death sets all overlays to full strength at once, where a
    // wound fades its overlay in.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(r.OverlayAlpha(n), 1.0f) << "overlay " << n;
    EXPECT_TRUE(r.fader().fading());
    EXPECT_FLOAT_EQ(r.fader().fadeTime, 1.0f);
    EXPECT_FALSE(p._Reticle->_active);
    if (c.deathLook) {
        EXPECT_EQ(p.playrAnimator->nextState(), "CamDeath");
        EXPECT_FLOAT_EQ(p.playrAnimator->speed, 1.0f);
    } else {
        EXPECT_FALSE(p.playrAnimator);
    }

    // Brackets the handover: 1.9 s after death the level is still loaded, and by 2.2 s the next
    // scene or the death panel must be there. The fade to black takes 1 s of that.
    r.Run(1.9);
    EXPECT_EQ(r.world.activeScene().name(), "PlayerTest");
    r.Run(0.3);
    if (c.nextScene) {
        EXPECT_EQ(r.world.activeScene().name(), c.nextScene);
    } else {
        // The touchscreen mode stays in the same scene and opens a panel of its menu, so here the
        // rig can still be looked up. The fatal check guards the dereference after it.
        TouchMenu& menu = r.Get<TouchMenu>("Player/Interface/TouchMenu");
        ASSERT_NE(menu.activeMenu(), nullptr);
        EXPECT_EQ(menu.activeMenu()->name(), "Death");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PlayerDeath,
                         ::testing::Values(DeathCase{"Touchscreen", kTouch, true, nullptr},
                                           DeathCase{"VR", kVR, false, "Level_End_Death"},
                                           DeathCase{"Developer", kDeveloper, false,
                                                     "Level_End_Death"}),
                         test::CaseName());

// Holding the operation as a member function pointer lets one test body run all six; `close` tells
// which end state to expect.
struct EyesCase {
    const char* name;
    void (Player::*eyes)();
    float fadeTime;
    bool close;
};

class PlayerEyes : public ::testing::TestWithParam<EyesCase> {};

TEST_P(PlayerEyes, FadeEveryFaderAndSwitchTheReticle) {
    const EyesCase& c = GetParam();
    Rig r(kVR);
    Player& p = r.player();
    // Opening needs closed eyes to start from. The fastest close takes 0.05 s, so 0.2 s is enough,
    // and the fatal check stops the case if the reticle was not switched off.
    if (!c.close) {
        p.CloseEyesSuperFast();
        r.Run(0.2);
        ASSERT_FALSE(p._Reticle->_active);
    }
    (p.*c.eyes)();
    EXPECT_FLOAT_EQ(r.fader().fadeTime, c.fadeTime);
    EXPECT_TRUE(r.fader().fading());
    EXPECT_EQ(p._Reticle->_active, !c.close);
    // The margin of 0.1 s past the fade time lets the fade finish, so the checks below see its end
    // state and the sprite after it has followed the reticle's flag.
    r.Run(c.fadeTime + 0.1);
    EXPECT_FALSE(r.fader().fading());
    if (c.close) {
        EXPECT_GT(r.fader().currentAlpha(), 0.99f);
    } else {
        EXPECT_TRUE(r.fader().isOpen());
    }
    EXPECT_EQ(r.Get<hw::SpriteRenderer>(std::string(kCamera) + "/Interaction/Reticle/ReticleSprite")
                  .enabled(),
              !c.close);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, PlayerEyes,
    ::testing::Values(EyesCase{"CloseEyes", &Player::CloseEyes, 1.0f, true},
                      EyesCase{"CloseEyesFast", &Player::CloseEyesFast, 0.1f, true},
                      EyesCase{"CloseEyesSuperFast", &Player::CloseEyesSuperFast, 0.05f, true},
                      EyesCase{"OpenEyes", &Player::OpenEyes, 1.0f, false},
                      EyesCase{"OpenEyesFast", &Player::OpenEyesFast, 0.1f, false},
                      EyesCase{"OpenEyesSuperFast", &Player::OpenEyesSuperFast, 0.05f, false}),
    test::CaseName());

TEST(Player, CrouchTeleportChangesStanceBehindClosedEyes) {
    Rig r(kTouch);
    Player& p = r.player();
    const float standY = r.root().position().y;
    // The two flags belong to the two positions: the crouch position's height of 0.5 is taken
    // over, the stand position's 5 is not. Movement is locked at once, before the eyes have
    // closed.
    p.CrouchTeleport({1, 5, 2}, {3, 0.5f, -1}, false, true);
    EXPECT_FALSE(r.rbcc().active);
    EXPECT_TRUE(r.fader().fading());
    // The eyes take 1 s to close. At 0.9 s the stance must be unchanged, since the player could
    // still see it; at 1.1 s stance, head, capsule and position have all changed together.
    r.Run(0.9);
    EXPECT_TRUE(p._IsStanding);
    r.Run(0.2);
    EXPECT_FALSE(p._IsStanding);
    EXPECT_FLOAT_EQ(r.head().localPosition().y, 0.4f);
    EXPECT_FLOAT_EQ(r.capsule().height, p._CrouchHeight);
    EXPECT_EQ(r.root().position(), (hw::Vector3{3, 0.5f, -1}));
    EXPECT_FALSE(r.rbcc().active);
    // Reaches 1.9 s, when the controller must still be locked although the move is long done; the
    // last 0.2 s cross the 2 s mark that releases it.
    r.Run(0.8);
    EXPECT_FALSE(r.rbcc().active);
    r.Run(0.2);  // 2 s after the call
    EXPECT_TRUE(r.rbcc().active);
    EXPECT_TRUE(p.isMoving);

    // Called again: stands up at the stand position, keeping the current height.
    r.Run(0.5);
    // The arguments are the same as before; the current stance decides which of the two positions
    // is used.
    p.CrouchTeleport({1, 5, 2}, {3, 0.5f, -1}, false, true);
    r.Run(1.1);
    EXPECT_TRUE(p._IsStanding);
    EXPECT_FLOAT_EQ(r.head().localPosition().y, 0.7f);
    EXPECT_FLOAT_EQ(r.capsule().height, 1.8f);
    EXPECT_NEAR(r.root().position().x, 1, 1e-5);
    EXPECT_NEAR(r.root().position().z, 2, 1e-5);
    EXPECT_LT(r.root().position().y, 2);  // the stand position's height is not taken
    r.Run(1.0);
    EXPECT_TRUE(r.rbcc().active);
    r.Run(1.0);
    EXPECT_NEAR(r.root().position().y, standY, 0.05);  // back on its feet on the floor
}

// `Crouch` and `Stand` move the head between 0.4 and 0.7 but leave the stance flag alone, and
// `SwitchStanding` flips that flag. A crouch that lasts needs both, as in the teleport above.
TEST(Player, StandAndCrouchAloneKeepTheStance) {
    Rig r(kTouch);
    Player& p = r.player();
    p.Crouch();
    EXPECT_TRUE(p._IsStanding);
    EXPECT_FLOAT_EQ(r.head().localPosition().y, 0.4f);
    p.Stand();
    EXPECT_EQ(r.head().localPosition(), (hw::Vector3{0, 0.7f, 0}));
    p.SwitchStanding();
    EXPECT_FALSE(p._IsStanding);
    p.SwitchStanding();
    EXPECT_TRUE(p._IsStanding);
}

struct PlaceCase {
    const char* name;
    bool modifyY;
    hw::Vector3 target;
};

class PlayerSetNewPosition : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlayerSetNewPosition, KeepsTheHeightUnlessAskedToChangeIt) {
    const PlaceCase& c = GetParam();
    Rig r(kTouch);
    const float y = r.root().position().y;
    // The position passed is the same literal as `target` in the rows, so the two have to be
    // changed together.
    r.player().SetNewPosition({4, 2.5f, -3}, c.modifyY);
    EXPECT_EQ(r.root().position(), (c.modifyY ? c.target : hw::Vector3{c.target.x, y, c.target.z}));
}

INSTANTIATE_TEST_SUITE_P(Heights, PlayerSetNewPosition,
                         ::testing::Values(PlaceCase{"KeepHeight", false, {4, 2.5f, -3}},
                                           PlaceCase{"ModifyHeight", true, {4, 2.5f, -3}}),
                         test::CaseName());

// The argument of `DisableControls` decides whether the interface disappears along with the
// movement. `EnableControls` takes none and brings back both, and the player walks again without a
// further `StartMoving`.
TEST(Player, ControlsOffAndOn) {
    Rig r(kTouch);
    Player& p = r.player();
    p.StartMoving();
    p.DisableControls(false);
    EXPECT_TRUE(r.Active("Interface"));
    EXPECT_FALSE(r.rbcc().active);
    EXPECT_FALSE(p.isMoving);
    p.DisableControls(true);
    EXPECT_FALSE(r.Active("Interface"));
    p.EnableControls();
    EXPECT_TRUE(r.Active("Interface"));
    EXPECT_TRUE(r.rbcc().active);
    EXPECT_TRUE(p.isMoving);
}

TEST(Player, WalkingAnimationsFollowTheCapsulesSpeed) {
    Rig r(kTouch);
    Player& p = r.player();
    r.Run(0.5);  // the hands' own start (sinking into "Hand_Idle") is over
    p.StartMoving();
    // The touch locomotion passes its stick on every frame: hold it forward.
    for (int frame = 0; frame < 30; ++frame) {
        // The stick is passed again before each frame, as the locomotion would do it; thirty
        // frames leave time to reach "Motion" and for the speed to settle.
        r.Get<TouchMovement>("Player").GrabSpeed({0, 1});
        r.world.Step();
    }
    for (hw::Animator* a : {p.playrAnimator.get(), p.camAnimator.get(), p.leftHandAnimator.get(),
                            p.rightHandAnimator.get()}) {
        EXPECT_EQ(a->currentState(), "Motion");
        // The expected playback speed is 2.9 × 0.5 = 1.45 for body, camera and both hands alike.
        EXPECT_NEAR(a->speed, 2.9f * 0.5f, 0.02);
    }
    p.StopMoving();
    // Passes a zero movement so that the capsule gets no more motion while the animators go back
    // to rest. The hands are left out of the checks below, as their resting state has a name of
    // its own.
    r.rbcc().Move({0, 0, 0});
    r.Run(0.5);
    for (hw::Animator* a : {p.playrAnimator.get(), p.camAnimator.get()}) {
        EXPECT_EQ(a->currentState(), "Idle");
        EXPECT_NEAR(a->speed, 2.9f * 0.5f, 0.02);  // left as it was
    }
}

TEST(Player, PostProcessingSwitch) {
    Rig r(kTouch);
    hw::PostProcessing& pp = r.Get<hw::PostProcessing>(kCamera);
    r.player().EnablePostProcessing();
    EXPECT_TRUE(pp.enabled());
    r.player().DisablePostProcessing();
    EXPECT_FALSE(pp.enabled());
}

struct SetupCase {
    const char* name;
    Configure mode;
    int inputMode;
    const char* locomotion;  // the one enabled
    const char* interface;   // shown, or null
    bool damped;
    float reticleSpeed;
    bool mouseLook;
};

class PlayerSetup : public ::testing::TestWithParam<SetupCase> {};

TEST_P(PlayerSetup, EachModeEnablesOneLocomotionAndItsInterface) {
    const SetupCase& c = GetParam();
    Rig r(c.mode);
    Player& p = r.player();
    EXPECT_EQ(r.Get<Interactions>(std::string(kCamera) + "/Interaction").InputMode, c.inputMode);
    hw::GameObject& root = r.Object("Player");
    // Pairs each locomotion with its name, so that comparing names with the row's single entry
    // demands one enabled component and three disabled ones.
    const std::pair<const char*, hw::Behaviour*> locomotion[] = {
        {"ControllerMovement", root.GetComponent<ControllerMovement>()},
        {"TouchMovement", root.GetComponent<TouchMovement>()},
        {"VRMovement", root.GetComponent<VRMovement>()},
        {"OculusMovement", root.GetComponent<OculusMovement>()}};
    for (const auto& [name, behaviour] : locomotion)
        EXPECT_EQ(behaviour->enabled(), std::string(name) == c.locomotion) << name;
    EXPECT_EQ(r.Active("Interface/TouchControls"), c.interface == std::string("TouchControls"));
    // The VR menu leaves the rig for the scene root at its start.
    EXPECT_EQ(r.world.Find("VRMenu") != nullptr, c.interface == std::string("VRMenu"));
    EXPECT_EQ(r.rbcc()._dampXMovement, c.damped);
    EXPECT_FLOAT_EQ(p._ReticleSprite->speed, c.reticleSpeed);
    // Outside developer mode the mouse look must be absent from the head, not just disabled, and
    // then nothing asks for the pointer either.
    EXPECT_EQ(r.head().gameObject().GetComponent<EditorMouseLook>() != nullptr, c.mouseLook);
    EXPECT_EQ(r.world.Module<hw::InputSystem>().pointerCaptureRequested(), c.mouseLook);
    if (std::string(c.locomotion) == "VRMovement") {
        EXPECT_FALSE(root.GetComponent<VRMovement>()->UseTouchButton);
    }
}

// The input modes number the rows 0 to 5. Damping belongs to the gamepad and headset rows, and the
// plain VR row slows the reticle to 8 / 3.5, about 2.29, while the others keep 8.
INSTANTIATE_TEST_SUITE_P(
    Modes, PlayerSetup,
    ::testing::Values(
        SetupCase{"Developer", kDeveloper, 0, "ControllerMovement", "", false, 8, true},
        SetupCase{"Touchscreen", kTouch, 1, "TouchMovement", "TouchControls", false, 8, false},
        SetupCase{"VR", kVR, 2, "VRMovement", "VRMenu", false, 8 / 3.5f, false},
        SetupCase{"VRTouch", kVRTouch, 3, "VRMovement", "VRMenu", false, 8, false},
        SetupCase{"VRGamepad", kVRGamepad, 4, "ControllerMovement", "VRMenu", true, 8, false},
        SetupCase{"Headset", kHeadset, 5, "OculusMovement", "VRMenu", true, 8, false}),
    test::CaseName());

TEST(EditorMouseLook, AsksForThePointerOnlyWhileEnabledOnAnActiveObject) {
    Rig r(kDeveloper);
    hw::InputSystem& input = r.world.Module<hw::InputSystem>();
    hw::GameObject& head = r.head().gameObject();
    auto& look = *head.GetComponent<EditorMouseLook>();
    ASSERT_TRUE(input.pointerCaptureRequested());
    look.SetEnabled(false);
    EXPECT_FALSE(input.pointerCaptureRequested()) << "disabled";
    // Switched back on before the object is deactivated, so that the next check can fail only
    // because of the object and not because of the component.
    look.SetEnabled(true);
    head.SetActive(false);
    EXPECT_FALSE(input.pointerCaptureRequested()) << "object deactivated";
    head.SetActive(true);
    ASSERT_TRUE(input.pointerCaptureRequested());
    r.world.Destroy(look);
    // The removal is checked after a full frame. `look` refers to the destroyed component from
    // here on and is not used again.
    r.world.Step();
    EXPECT_FALSE(input.pointerCaptureRequested()) << "destroyed";
}

struct MappingCase {
    const char* name;
    const char* yAxis;
    bool useAxis;
};

class PlayerGamepadMapping : public ::testing::TestWithParam<MappingCase> {};

// Axes when the settings name a vertical axis, else the four buttons; fire buttons always.
TEST_P(PlayerGamepadMapping, CopiedFromTheSettings) {
    const MappingCase& c = GetParam();
    // The gamepad mode is applied first and the mapping laid over it. Axes, inversions and buttons
    // are all filled in for both rows, so each row also shows which of them were left uncopied.
    Rig r([&](Settings& s) {
        kVRGamepad(s);
        s.xAxis = "PadX";
        s.yAxis = c.yAxis;
        s.xAxisInv = true;
        s.yAxisInv = true;
        s.btnUp = hw::KeyCode::JoystickButton1;
        s.btnDown = hw::KeyCode::JoystickButton2;
        s.btnLeft = hw::KeyCode::JoystickButton3;
        s.btnRight = hw::KeyCode::JoystickButton4;
        s.btnFire1 = hw::KeyCode::JoystickButton5;
        s.btnFire2 = hw::KeyCode::JoystickButton6;
    });
    // The rig's own developer mapping: axes "Horizontal"/"Vertical", fire E / LeftShift.
    ControllerMovement& pad = r.Get<ControllerMovement>("Player");
    EXPECT_EQ(pad.useAxis, c.useAxis);
    EXPECT_EQ(pad.btnFire1, hw::KeyCode::JoystickButton5);
    EXPECT_EQ(pad.btnFire2, hw::KeyCode::JoystickButton6);
    if (c.useAxis) {
        EXPECT_EQ(pad.xAxis, "PadX");
        EXPECT_EQ(pad.yAxis, c.yAxis);
        EXPECT_TRUE(pad.xAxisInv && pad.yAxisInv);
        // The settings do name a button for up, but with axes in use it is not copied and the rig
        // keeps its own empty one.
        EXPECT_EQ(pad.btnUp, hw::KeyCode::None);
    } else {
        // A horizontal axis in the settings is not enough: the vertical one decides, and without
        // it neither "PadX" nor the inversions reach the component.
        EXPECT_EQ(pad.xAxis, "Horizontal");
        EXPECT_FALSE(pad.xAxisInv || pad.yAxisInv);
        EXPECT_EQ(pad.btnUp, hw::KeyCode::JoystickButton1);
        EXPECT_EQ(pad.btnDown, hw::KeyCode::JoystickButton2);
        EXPECT_EQ(pad.btnLeft, hw::KeyCode::JoystickButton3);
        EXPECT_EQ(pad.btnRight, hw::KeyCode::JoystickButton4);
    }
}

INSTANTIATE_TEST_SUITE_P(Mappings, PlayerGamepadMapping,
                         ::testing::Values(MappingCase{"Axes", "PadY", true},
                                           MappingCase{"Buttons", "", false}),
                         test::CaseName());

}  // namespace
}  // namespace ward
