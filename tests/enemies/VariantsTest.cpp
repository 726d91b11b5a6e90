/*
 * Runs small zombie scenes frame by frame and checks how the head turns toward the player, how a
 * scripted walker reaches its target and how a body is drawn down to the floor. A test writes its
 * objects as JSON text; Variants places them in a zombie level with the player at a chosen
 * position and steps once. The test then moves objects or calls methods, runs the world and reads
 * the transforms back. The per-frame angles and the walking time assume steps of 1/60 s.
 */
#include <gtest/gtest.h>

#include <string>

#include "enemies/EnemyGround.h"
#include "enemies/ZombieAnimated_Head.h"
#include "platform/anim/Animator.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "support/ZombieLevel.h"

namespace ward {
namespace {

struct Variants : test::SceneWorld {
    explicit Variants(const std::string& objects, const std::string& player = "[0, 0.92, 0]") {
        Load(test::ZombieLevel(objects, player));
        world.Step();
    }
};

constexpr const char* kHeadPath = "Objects/Scripted/Walker/Body/Torso/Head";

TEST(ZombieHead, TurnsAFixedAnglePerFrameAndSinksBackAtHalfOfIt) {
    Variants v(R"({ "name": "Scripted", "prefab": "ScriptedZombie", "position": [0, 0, 20],
                    "rotation": [0, 180, 0] })",
               "[15, 0.92, 0]");
    ZombieAnimated_Head& head = v.Get<ZombieAnimated_Head>(kHeadPath);
    hw::Transform& t = v.Object(kHeadPath).transform();
    // The body's sway would add its own turn to the head's.
    v.Get<hw::Animator>("Objects/Scripted/Walker").SetEnabled(false);
    v.Run(0.5);
    head.FollowPlayer();
    hw::Quaternion before = t.rotation();
    // The player is about 37 degrees off the zombie's facing (15 m across, 20 m along), so ten
    // frames at 0.72 degrees, 7.2 in all, end well short of the target. Ten frames back at 0.36
    // undo just 3.6 of them, so neither loop runs into an end position that would shorten a turn.
    for (int i = 0; i < 10; ++i) {
        v.world.Step();
        EXPECT_NEAR(hw::Quaternion::Angle(before, t.rotation()), 0.72f, 0.01f) << i;
        before = t.rotation();
    }
    head.StopFollow();
    for (int i = 0; i < 10; ++i) {
        v.world.Step();
        EXPECT_NEAR(hw::Quaternion::Angle(before, t.rotation()), 0.36f, 0.01f) << i;
        before = t.rotation();
    }
}

TEST(ZombieHead, FollowsWhileThePlayerIsInsideTheSenseVolume) {
    Variants v(R"({ "name": "Scripted", "prefab": "ScriptedZombie", "position": [0, 0, 20] })",
               "[0, 0.92, 0]");
    ZombieAnimated_Head& head = v.Get<ZombieAnimated_Head>(kHeadPath);
    EXPECT_FALSE(head.following());
    // Here the player is 4 m from the zombie at z = 20, inside the volume; the start position 20 m
    // away is outside it.
    v.Object("Player").transform().SetPosition({0, 0.92f, 16});
    v.Run(0.1);
    EXPECT_TRUE(head.following());
    v.Object("Player").transform().SetPosition({0, 0.92f, 0});
    v.Run(0.1);
    EXPECT_FALSE(head.following());
}

TEST(ZombieHead, WithoutAPlayerRemovesItself) {
    test::SceneWorld bare;
    bare.Load(R"({ "scene": "Bare", "objects": [ { "name": "Head",
                   "components": [ { "type": "ZombieAnimated_Head" } ] } ] })");
    bare.world.Step();
    bare.world.Step();
    EXPECT_TRUE(bare.world.log().Contains("Cant Grab Player on Zombie_Lookatplayer"));
    // Just the component goes: Object still has to find the head itself.
    EXPECT_EQ(bare.Object("Head").GetComponent<ZombieAnimated_Head>(), nullptr);
}

TEST(EnemyWalker, WalksLevelToATargetAtAnotherHeightAndRemovesTheZombieThere) {
    Variants v(R"({ "name": "Goal", "position": [0, 3, 26] },
                  { "name": "Scripted", "prefab": "ScriptedZombie", "position": [0, 0, 20],
                    "overrides": { "Walker": { "EnemyWalker": { "targetTrans": "Objects/Goal",
                                                                "walkSpeed": 2 } } } })",
               "[15, 0.92, 0]");
    hw::Transform& walker = v.Object("Objects/Scripted/Walker").transform();
    double elapsed = 0;
    // Find is tested before each pass because walker refers into the zombie that is about to be
    // removed. The 6 s limit ends the loop if the target is never reached.
    while (v.world.Find("Objects/Scripted") && elapsed < 6) {
        EXPECT_NEAR(walker.position().y, 0, 1e-4f);
        v.world.Step();
        elapsed += 1.0 / 60;
    }
    EXPECT_EQ(v.world.Find("Objects/Scripted"), nullptr);
    // The 3 m of height must not count: a slanted path would be about 6.7 m long and take 3.35 s,
    // outside the tolerance.
    EXPECT_NEAR(elapsed, 3.0, 0.1);  // 6 m at 2 m/s
}

struct GroundCase {
    const char* name;
    // The body starts 0.5 m higher still: a root at 1.5 puts it at 2.0 and it sinks to 0, while a
    // root at 2.0 puts it at 2.5 and it stays there.
    float rootHeight;  // the zombie root above the floor
    bool settles;
};

class EnemyGroundFloor : public testing::TestWithParam<GroundCase> {};

TEST_P(EnemyGroundFloor, KeepsTheBodyLevelAndDrawsItOntoTheGroundFoundBelowTheRoot) {
    const GroundCase& c = GetParam();
    std::string zombie = test::Zombie("Zombie", "[0, " + std::to_string(c.rootHeight) + ", 20]");
    const std::string body = R"({ "name": "Body", "children")";
    // The searched text ends right after the children key, so the original child list follows the
    // inserted fields. If test::Zombie stops producing that text, find returns npos and replace
    // throws std::out_of_range.
    zombie.replace(zombie.find(body), body.size(),
                   R"({ "name": "Body", "position": [0, 0.5, 0], "rotation": [10, 0, 0],
                        "components": [ { "type": "EnemyGround" } ], "children")");
    Variants v(zombie, "[15, 0.92, 0]");
    hw::Transform& t = v.Object("Objects/Zombie/Body").transform();
    v.Run(2.0);
    if (c.settles) {
        EXPECT_NEAR(t.position().y, 0, 0.01f);
        EXPECT_LT(hw::Quaternion::Angle(t.rotation(), hw::Quaternion::identity()), 0.5f);
    } else {
        EXPECT_NEAR(t.position().y, c.rootHeight + 0.5f, 0.01f);  // nothing found: stays
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, EnemyGroundFloor,
                         testing::Values(GroundCase{"OnTheFloor", 0, true},
                                         GroundCase{"OneAndAHalfAbove", 1.5f, true},
                                         GroundCase{"TwoAbove", 2.0f, false}),
                         test::CaseName());

}  // namespace
}  // namespace ward
