/*
 * Plays the zombie against a real player in small levels and checks what it does over time: waking
 * on sight, following, attacking, reacting to shots, dying, opening doors and coping with blocked
 * paths. Each test builds a level from text and lets the Zombies helper load it. It then steps the
 * world frame by frame and reads the enemy's public flags, animation state and position. Times are
 * game time at 60 frames a second, so most bounds allow a frame or a small distance of slack.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "enemies/Enemy.h"
#include "enemies/EnemyGround.h"
#include "interaction/Interactions.h"
#include "interaction/objDoor.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "player/Gun.h"
#include "player/Player.h"
#include "player/RightHand.h"
#include "support/ZombieLevel.h"

namespace ward {
namespace {

using test::Zombie;
using test::ZombieLevel;

// Loads the level and steps one frame before a test sees it, so the enemy has already set itself
// up and, if the player is in sight, may have started its attack.
struct Zombies : test::SceneWorld {
    explicit Zombies(const std::string& objects, const std::string& player = "[0, 0.92, 0]") {
        Load(ZombieLevel(objects, player));
        world.Step();
        this->player().HP = 1000;  // the swings are counted, never fatal
    }
    Enemy& enemy(const std::string& name = "Zombie") { return Get<Enemy>("Objects/" + name); }
    Player& player() { return Get<Player>("Player"); }
    hw::Animator& anim(const std::string& name = "Zombie") {
        return Get<hw::Animator>("Objects/" + name);
    }
    // The state being faded to, else the one playing.
    std::string State(const std::string& name = "Zombie") {
        hw::Animator& a = anim(name);
        return a.nextState().empty() ? a.currentState() : a.nextState();
    }
    // Steps until `done` holds or `limit` seconds pass; the seconds it took.
    template <class F>
    double Until(F done, double limit) {
        // Measures game time. A condition that already holds costs no step and gives 0. When time
        // runs out the loop simply ends, so callers test the condition again afterwards.
        const double start = world.time().time();
        while (!done() && world.time().time() - start < limit) world.Step();
        return world.time().time() - start;
    }
};

TEST(Enemy, StartsWaitingWithItsPartsFoundByName) {
    // The level asks for `wait` false and an attack distance of 2.5. The first is overruled at the
    // start, while the second is kept and also becomes the agent's stopping distance.
    Zombies z(Zombie("Zombie", "[0, 0, 20]", R"(, "wait": false, "attackDistance": 2.5)"));
    Enemy& e = z.enemy();
    EXPECT_TRUE(e.wait);  // whatever the level says
    EXPECT_TRUE(e.alive);
    EXPECT_EQ(e._InitAttackDistance, 2.5f);
    EXPECT_EQ(e.origFollowDistance, 9);
    EXPECT_EQ(e.myOrigPos, hw::Vector3(0, 0, 20));
    EXPECT_EQ(e.audSource.get(), &z.Get<hw::AudioSource>("Objects/Zombie/FXAudio"));
    EXPECT_EQ(e.idleSource->clip->name(), "gun_empty");
    EXPECT_EQ(e.walkSource->clip->name(), "gun_reload");
    EXPECT_TRUE(e.idleSource->isPlaying());
    EXPECT_FALSE(e.walkSource->isPlaying());
    EXPECT_EQ(e.agent->stoppingDistance, 2.5f);
    EXPECT_FALSE(e.agent->autoBraking);
    EXPECT_TRUE(z.anim().applyRootMotion);
    EXPECT_EQ(z.State(), "idle");
}

TEST(Enemy, WithoutAnAnimatorRemovesItselfAndKeepsItsObject) {
    std::string zombie = Zombie("Zombie", "[0, 0, 20]");
    const std::string animator = R"({ "type": "Animator", "controller": "anim:zombie" },)";
    // If the level text ever changes and the animator entry is not found, erase throws on the bad
    // position, so the test cannot quietly run with the animator still there.
    zombie.erase(zombie.find(animator), animator.size());
    Zombies z(zombie);
    EXPECT_TRUE(z.world.log().Contains("Anim, Player or Avatar Failing! Destroy Enemy."));
    EXPECT_EQ(z.Object("Objects/Zombie").GetComponent<Enemy>(), nullptr);
}

// One row per level: a zombie at `zombieZ` facing a player at the origin, with or without a wall
// between them.
struct SightCase {
    const char* name;
    const char* wallLayer;  // empty: no wall between
    float zombieZ;
    bool seen;
    bool wallAfterZombie = false;  // the wall comes later in the scene file
};

class EnemySight : public testing::TestWithParam<SightCase> {};

TEST_P(EnemySight, RayTowardsThePlayerWithinTheFollowRangeBlockedOnlyByItsLayers) {
    const SightCase& c = GetParam();
    std::string wall;
    // Looks at the first character: an empty layer name means no wall is built. Otherwise the wall
    // stands at z = 1.5, between the player and the zombie.
    if (*c.wallLayer)
        wall = R"({ "name": "Wall", "layer": ")" + std::string(c.wallLayer) +
               R"(", "position": [0, 1, 1.5],
                   "components": [ { "type": "BoxCollider", "size": [4, 3, 0.2] } ] })";
    const std::string zombie = Zombie("Zombie", "[0, 0, " + std::to_string(c.zombieZ) + "]");
    std::string objects = zombie;
    // The comma goes in only when there are two objects. Both orders are tried so that the result
    // cannot hang on which object was loaded first.
    if (!wall.empty()) objects = c.wallAfterZombie ? zombie + "," + wall : wall + "," + zombie;
    Zombies z(objects);
    z.Run(0.2);
    // Waiting ends when the player is seen, so the flag and the log line must agree.
    EXPECT_EQ(!z.enemy().wait, c.seen) << z.enemy().transform().position().z;
    EXPECT_EQ(z.world.log().Contains("Player in Enemy Sight"), c.seen);
}

// Of the wall layers tried only Default blocks the view; Enemies, Ignore Raycast and Door let it
// through. The range cases sit on either side of 9 m, at 8.5 and 10.
INSTANTIATE_TEST_SUITE_P(
    Layers, EnemySight,
    testing::Values(SightCase{"Open", "", 5, true}, SightCase{"DefaultWall", "Default", 5, false},
                    SightCase{"EnemiesWall", "Enemies", 5, true},
                    SightCase{"IgnoreRaycastWall", "Ignore Raycast", 5, true},
                    SightCase{"DoorLayerWall", "Door", 5, true},
                    SightCase{"DefaultWallLaterInTheFile", "Default", 5, false, true},
                    SightCase{"WithinNineMetres", "", 8.5f, true},
                    SightCase{"BeyondNineMetres", "", 10, false}),
    test::CaseName());

// Times of the frames in which the player lost health, from now, over `seconds`.
std::vector<double> SwingTimes(Zombies& z, double seconds) {
    // Compares health before and after each frame, so one entry stands for one frame with a loss,
    // however large the loss was.
    std::vector<double> times;
    const double start = z.world.time().time();
    int hp = z.player().HP;
    while (z.world.time().time() - start < seconds) {
        z.world.Step();
        if (z.player().HP < hp) times.push_back(z.world.time().time() - start);
        hp = z.player().HP;
    }
    return times;
}

// The zombie sees the player at load and starts its attack in the first frame.
TEST(Enemy, AttackFirstLandsAfterNinetyTwoHundredthsThenOnTheCycle) {
    Zombies z(Zombie("Zombie", "[0, 0, 1.5]"));
    Enemy& e = z.enemy();
    EXPECT_FALSE(e.wait);
    EXPECT_TRUE(e.isAttackRoutine);
    // The range is 2 m until an attack begins and 3 m while it lasts.
    EXPECT_EQ(e.attackDistance, 3);
    EXPECT_NE(z.State(), "attack1");  // the last choice starts at 0
    EXPECT_TRUE(e.isLookAtRoutine);
    EXPECT_FALSE(e.idleSource->isPlaying());
    const std::vector<double> swings = SwingTimes(z, 12);
    ASSERT_GE(swings.size(), 3u);
    constexpr double kFrame = 1.0 / 60;
    // The strike can only land on a frame, so it may come up to one frame late: from 0.92 s to
    // about 0.937 s.
    EXPECT_GE(swings[0], 0.92 - 1e-9);
    EXPECT_LE(swings[0], 0.92 + kFrame + 1e-9);
    for (size_t i = 1; i < swings.size(); ++i) {
        const double gap = swings[i] - swings[i - 1];
        // A cycle takes 2.3 s, or 3.6 s when a shout comes in between. Waiting in whole frames
        // adds up to two frames, so a plain gap may lie between 2.3 and about 2.333 s.
        const bool plain = std::abs(gap - (2.3 + kFrame)) <= kFrame + 1e-6;
        const bool afterShout = std::abs(gap - (3.6 + kFrame)) <= kFrame + 1e-6;
        EXPECT_TRUE(plain || afterShout) << "gap " << gap;
    }
    // Each strike takes exactly one point, so the health lost equals the number of frames
    // recorded.
    EXPECT_EQ(z.player().HP, 1000 - static_cast<int>(swings.size()));
}

TEST(Enemy, NoSwingPlaysTwiceInARowAndTheFirstIsNeverAttack1) {
    // The shorter wait fits at least ten strikes into the 900 frames, or 15 s, that follow; at the
    // usual pace there would be too few to judge.
    Zombies z(Zombie("Zombie", "[0, 0, 1.5]", R"(, "waitBetweenAttack": 0.3)"));
    z.enemy().AttackPlayer();
    // The swing playing when a strike lands, strike by strike.
    std::vector<std::string> swings;
    int hp = z.player().HP;
    for (int i = 0; i < 900; ++i) {
        z.world.Step();
        // Read in the very frame the strike lands, while its animation is still the current one.
        if (z.player().HP < hp) swings.push_back(z.State());
        hp = z.player().HP;
    }
    ASSERT_GE(swings.size(), 10u);
    EXPECT_NE(swings[0], "attack1");
    for (size_t i = 1; i < swings.size(); ++i) EXPECT_NE(swings[i], swings[i - 1]) << i;
    // All three swings must turn up, since a simple switch between two would also never repeat
    // itself.
    EXPECT_EQ(std::set<std::string>(swings.begin(), swings.end()),
              (std::set<std::string>{"attack1", "attack2", "attack3"}));
}

struct RangeCase {
    const char* name;
    float backTo;  // where the player stands after the first swing, metres across the floor
    bool attacking;
};

class EnemyAttackRange : public testing::TestWithParam<RangeCase> {};

TEST_P(EnemyAttackRange, IsHeldOneMetreFartherWhileAttacking) {
    const RangeCase& c = GetParam();
    Zombies z(Zombie("Zombie", "[0, 0, 1.5]"));
    Enemy& e = z.enemy();
    e.AttackPlayer();
    // The first strike lands at about 0.92 s, so the player is moved just after it.
    z.Run(1.0);
    const hw::Vector3 at = e.transform().position();
    // Placed relative to the zombie, which may have shifted by now, so the distance over the floor
    // is exactly `backTo`. The 0.92 keeps the player at its standing height.
    z.Object("Player").transform().SetPosition(at + hw::Vector3(0, 0.92f, -c.backTo));
    z.world.Step();
    z.world.Step();
    EXPECT_EQ(e.isAttackRoutine, c.attacking);
    EXPECT_EQ(e.isFollowRoutine, !c.attacking);
    EXPECT_EQ(e.attackDistance, c.attacking ? 3.0f : 2.0f);
}

// 2.8 is the telling case: too far to start an attack, yet near enough to keep one going.
INSTANTIATE_TEST_SUITE_P(Distances, EnemyAttackRange,
                         testing::Values(RangeCase{"WithinTwo", 1.8f, true},
                                         RangeCase{"BetweenTwoAndThree", 2.8f, true},
                                         RangeCase{"BeyondThree", 3.3f, false}),
                         test::CaseName());

TEST(Enemy, FollowsFromFarAndStartsAttackingOnlyAtTwoMetres) {
    // 6 m is inside the 9 m sight range but outside the 2 m attack range, so the zombie has to
    // walk first.
    Zombies z(Zombie("Zombie", "[0, 0, 6]"));
    Enemy& e = z.enemy();
    z.Run(0.1);  // seen
    ASSERT_FALSE(e.wait);
    EXPECT_TRUE(e.isFollowRoutine);
    // Once provoked it follows out to 30 m instead of 9.
    EXPECT_EQ(e.followDistance, 30);
    EXPECT_TRUE(e.walkSource->isPlaying());
    EXPECT_EQ(z.State(), "walk");
    const hw::Vector3 player = z.Object("Player").transform().position();
    // Leaves height out, since the player's position lies 0.92 m above the floor and would
    // lengthen the distance.
    auto across = [&] {
        const hw::Vector3 p = e.transform().position();
        return std::hypot(p.x - player.x, p.z - player.z);
    };
    float closest = 100;
    // Until calls this check before each frame, so it also serves to note the nearest distance
    // reached while still walking.
    z.Until(
        [&] {
            if (!e.isAttackRoutine) closest = std::min(closest, across());
            return e.isAttackRoutine;
        },
        20);
    ASSERT_TRUE(e.isAttackRoutine) << "never reached the player";
    // Together these bracket the switch: the attack began within 2 m, and no earlier frame had
    // come nearer than 1.95 m without attacking.
    EXPECT_LE(across(), 2.0f);
    EXPECT_GT(closest, 2.0f - 0.05f);  // walked, by root motion, up to the attack range
}

TEST(Enemy, DiesOnTheThirdHitAfterTwoReactionsNeverFirstHit1) {
    Zombies z(Zombie("Zombie", "[0, 0, 20]"));
    Enemy& e = z.enemy();
    e.GetHit(1);
    EXPECT_TRUE(e._gotShot);
    EXPECT_FALSE(e.wait);  // a shot wakes even an enemy that never saw the player
    EXPECT_EQ(e.followDistance, 30);
    EXPECT_EQ(e.HP, 2);
    EXPECT_TRUE(z.State() == "hit2" || z.State() == "hit3") << z.State();
    e.AttackPlayer();  // ignored during a reaction
    const double reaction = z.Until([&] { return !e._gotShot; }, 2);
    // The three reactions differ in length, so the wait may be anything from 0.4 to 0.9 s, plus a
    // frame.
    EXPECT_GE(reaction, 0.4 - 1e-9);
    EXPECT_LE(reaction, 0.9 + 1.0 / 60 + 1e-9);
    e.GetHit(1);
    z.Until([&] { return !e._gotShot; }, 2);
    EXPECT_TRUE(e.alive);
    e.GetHit(1);
    EXPECT_FALSE(e.alive);
    EXPECT_TRUE(z.State().starts_with("death")) << z.State();
    EXPECT_TRUE(e._gotShot);  // the killing shot's reaction still waits
    // The agent and the colliders are looked for only after a further frame, which gives their
    // removal time to take effect.
    z.world.Step();
    hw::GameObject& body = z.Object("Objects/Zombie");
    EXPECT_EQ(body.GetComponent<hw::NavAgent>(), nullptr);
    EXPECT_TRUE(body.GetComponentsInChildren<hw::Collider>(true).empty());
    z.Until([&] { return !e._gotShot; }, 2);
    // After the last reaction ends no routine may start again, or the corpse would walk off or
    // attack.
    EXPECT_FALSE(e.isIdleRoutine || e.isFollowRoutine || e.isAttackRoutine);
    e.GetHit(1);  // a dead enemy takes no more
    z.world.Step();
    EXPECT_EQ(e.HP, 0);
    z.Run(2.5);
    EXPECT_EQ(body.GetComponent<hw::Animator>(), nullptr);  // frozen in its last pose
    EXPECT_TRUE(body.activeSelf());
}

TEST(Enemy, ASunkBodyGoesNoSoonerThanThreeSecondsAfterDeath) {
    // One point of health makes the first shot deadly, and `destroyAfterDeath` makes the body sink
    // and vanish instead of staying.
    Zombies z(Zombie("Zombie", "[0, 0, 20]", R"(, "HP": 1, "destroyAfterDeath": true)"));
    Enemy& e = z.enemy();
    hw::GameObject& body = z.Object("Objects/Zombie");
    e.GetHit(1);
    const double gone = z.Until([&] { return !body.activeSelf(); }, 10);
    EXPECT_GE(gone, 3.0);
    EXPECT_LT(gone, 10.0);
    // The body must have sunk 1.9 m before it is switched off; the small margin covers rounding.
    EXPECT_LE(body.transform().position().y, -1.9f + 1e-4f);
}

TEST(Enemy, LoadDeadLiesStillAtOnce) {
    Zombies z(Zombie("Zombie", "[0, 0, 20]"));
    Enemy& e = z.enemy();
    e.LoadDead();
    EXPECT_FALSE(e.alive);
    EXPECT_EQ(z.anim().currentState(), "dead");
    EXPECT_FALSE(z.anim().IsInTransition());
    EXPECT_FALSE(e.idleSource->isPlaying());
    // The player is in the level all along, so a second without a sighting shows that a zombie
    // loaded dead no longer looks.
    z.Run(1.0);
    EXPECT_TRUE(e.wait);  // saw nothing: no routine runs
    EXPECT_EQ(z.Object("Objects/Zombie").GetComponent<hw::NavAgent>(), nullptr);
    EXPECT_EQ(z.Object("Objects/Zombie").GetComponent<hw::Collider>(), nullptr);
    EXPECT_FALSE(z.world.log().Contains("Player in Enemy Sight"));
}

TEST(Enemy, AProvokedZombieGivesUpAfterFifteenSecondsBeyondThirtyMetresAndWalksHome) {
    Zombies z(Zombie("Zombie", "[0, 0, 5]"));
    Enemy& e = z.enemy();
    z.Run(0.1);
    ASSERT_TRUE(e.isFollowRoutine);
    z.Run(1.0);  // a few steps towards the player
    // Puts more than 30 m between them: from its start at z = 5 the distance is 33 m, and the few
    // steps taken since leave it above the limit.
    z.Object("Player").transform().SetPosition({0, 0.92f, -28});
    z.Run(0.05);
    ASSERT_TRUE(e.isIdleRoutine);
    const hw::Vector3 left = e.transform().position();
    // 14.5 s is just short of the 15 s limit, and the further second below goes past it. The
    // follow distance therefore has to fall from 30 to 9 in between.
    z.Run(14.5);
    EXPECT_EQ(e.followDistance, 30);  // still angry
    EXPECT_LT(hw::Vector3::Distance(e.transform().position(), left), 0.3f);
    z.Run(1.0);
    EXPECT_EQ(e.followDistance, 9);
    // Home is the starting point at (0, 5), reached when both x and z are within 0.3 m of it.
    const double home = z.Until(
        [&] {
            const hw::Vector3 p = e.transform().position();
            return std::abs(p.x) <= 0.3f && std::abs(p.z - 5) <= 0.3f;
        },
        20);
    EXPECT_LT(home, 20);
    z.Run(0.5);
    EXPECT_EQ(z.State(), "idle");
}

TEST(Enemy, TheUseCommandShootsTheZombieInViewOnlyWithAnArmedHandAndARound) {
    // A follow distance of 1 keeps the zombie from noticing a player 6 m away, so it stands still
    // as a target.
    Zombies z(Zombie("Zombie", "[0, 0, 6]", R"(, "followDistance": 1)"));
    Enemy& e = z.enemy();
    const std::string hand = "Player/Body/UpperBody/RightArm/RightHand";
    Interactions& use = z.Get<Interactions>("Player/Body/UpperBody/Head/Main Camera/Interaction");
    Gun& gun = z.Get<Gun>(hand + "/Gun");
    // With a single round the two later shots separate the cases: the first takes one point of
    // health, the second finds the gun empty.
    gun.SetAmmo(1);
    z.Run(0.2);
    use.Action();  // not armed
    EXPECT_EQ(e.HP, 3);
    z.Get<RightHand>(hand).Armed();
    z.Run(0.2);
    use.Action();
    EXPECT_EQ(e.HP, 2);
    EXPECT_EQ(gun.GetAmmo(), 0);
    z.Run(0.5);
    use.Action();  // the dry click
    EXPECT_EQ(e.HP, 2);
}

// A wall across the floor at z = 3 with a 1.1 m doorway from x = 0 to 1.1, shut by a door
// whose hinge is at x = 0.
std::string WallWithDoors() {
    // The object's position is the hinge, and the box is set off from it: centre 0.55 and width
    // 1.08 make the leaf reach from x = 0.01 to 1.09. The text ends in a comma, so another object
    // has to follow.
    auto door = [](const std::string& name, float hingeX) {
        return R"({ "name": ")" + name + R"(", "position": [)" + std::to_string(hingeX) +
               R"(, 0, 3],
            "components": [
              { "type": "BoxCollider", "center": [0.55, 1.025, 0], "size": [1.08, 2.05, 0.05] },
              { "type": "AudioSource", "playOnAwake": false },
              { "type": "Interactable" }, { "type": "objDoor" } ] },)";
    };
    // x is the middle of the wall. The west wall, 20 wide at -10, ends at x = 0, and the east wall
    // at 11.1 begins at 1.1, which leaves the doorway.
    auto wall = [](const std::string& name, float x, float width) {
        return R"({ "name": ")" + name + R"(", "static": true, "position": [)" + std::to_string(x) +
               R"(, 1.4, 3],
            "components": [ { "type": "BoxCollider", "size": [)" +
               std::to_string(width) + R"(, 2.8, 0.2] } ] },)";
    };
    return wall("WallWest", -10.0f, 20.0f) + wall("WallEast", 11.1f, 20.0f) + door("Door", 0);
}

// The zombie comes at the door from the side away from its hinge, so its door ray meets the
// leaf farther than 2 m from the hinge.
TEST(Enemy, OpensTheDoorOnItsWayAndShutsItOnceTwoMetresPast) {
    Zombies z(WallWithDoors() + Zombie("Zombie", "[3, 0, 7.5]"), "[0.55, 0.92, -3]");
    Enemy& e = z.enemy();
    objDoor& door = z.Get<objDoor>("Objects/Door");
    e.AttackPlayer();  // the wall and the door hide the player
    const double opened = z.Until([&] { return door.doorStatus != 0; }, 20);
    ASSERT_NE(door.doorStatus, 0) << "never opened";
    EXPECT_EQ(e._LastDoor.get(), &door);
    const hw::Vector3 hinge(0, 0, 3);
    // Distance over the floor from the hinge, the point from which passing the door is measured.
    auto fromHinge = [&] {
        const hw::Vector3 p = e.transform().position();
        return std::hypot(p.x - hinge.x, p.z - hinge.z);
    };
    EXPECT_GT(fromHinge(), 2.0f);  // opened from farther than the closing distance
    // Opening and shutting share one limit of 20 s, so a slow opening leaves less time for the
    // rest.
    z.Until([&] { return door.doorStatus == 0; }, 20 - opened);
    ASSERT_EQ(door.doorStatus, 0) << "never shut";
    EXPECT_LT(e.transform().position().z, 3.0f);  // through, not shut in its face
    EXPECT_GT(fromHinge(), 2.0f);
    // An upper bound just above 2 m shows that the door shuts as soon as the distance is reached
    // and not at some later moment.
    EXPECT_LT(fromHinge(), 2.2f);
    EXPECT_EQ(e._LastDoor.get(), nullptr);
    EXPECT_EQ(z.world.log().Count("CloseDoor"), 1);
}

// A pen of walls the navigation mesh cannot enter from outside.
std::string Pen() {
    auto wall = [](const std::string& name, const std::string& at, const std::string& size) {
        return R"({ "name": ")" + name + R"(", "static": true, "position": )" + at + R"(,
            "components": [ { "type": "BoxCollider", "size": )" +
               size + " } ] },";
    };
    // The walls enclose x from 9 to 15 and z from -3 to 3. At 6.2 m each is a little longer than
    // the side, so they overlap at the corners and leave no gap.
    return wall("PenN", "[12, 1, 3]", "[6.2, 2, 0.2]") +
           wall("PenS", "[12, 1, -3]", "[6.2, 2, 0.2]") +
           wall("PenW", "[9, 1, 0]", "[0.2, 2, 6.2]") + wall("PenE", "[15, 1, 0]", "[0.2, 2, 6.2]");
}

TEST(Enemy, APartialPathIsWalkedToItsEndThenIdlesUntilACompleteOneIsFound) {
    Zombies z(Pen() + Zombie("Zombie", "[0, 0, 9]"));
    Enemy& e = z.enemy();
    z.Run(0.1);
    ASSERT_TRUE(e.isFollowRoutine);
    z.Run(1.0);
    // The last spot from which the player could be reached. The zombie goes on walking towards it
    // after the player is moved into the pen.
    const hw::Vector3 lastSeen = z.Object("Player").transform().position();
    z.Object("Player").transform().SetPosition({12, 0.92f, 0});  // into the pen
    z.Run(0.1);
    ASSERT_TRUE(e.isFollowRoutine);
    ASSERT_NE(e._LastPath, nullptr);
    EXPECT_EQ(e._LastPosition, lastSeen);  // the last complete path is kept
    // `move` drops when the zombie reaches the end of what it can walk, while the follow routine
    // itself goes on.
    const double idled = z.Until([&] { return !e.move; }, 20);
    ASSERT_FALSE(e.move) << "walked on";
    EXPECT_LT(idled, 20);
    EXPECT_EQ(z.State(), "idle");
    const hw::Vector3 stood = e.transform().position();
    // It stops short of the path's end by the 2 m stopping distance; the 0.05 is slack.
    EXPECT_LE(std::hypot(stood.x - lastSeen.x, stood.z - lastSeen.z), 2.05f);  // at the path end
    z.Run(2.0);
    EXPECT_LT(hw::Vector3::Distance(e.transform().position(), stood), 0.05f);
    EXPECT_TRUE(e.isFollowRoutine);
    // Outside the pen a complete path exists again, so the routine that was kept running picks up
    // the walk without a new sighting.
    z.Object("Player").transform().SetPosition({0, 0.92f, -6});  // out again
    z.Run(0.2);
    EXPECT_TRUE(e.move);
    EXPECT_EQ(z.State(), "walk");
    z.Run(1.0);
    EXPECT_GT(hw::Vector3::Distance(e.transform().position(), stood), 0.3f);
}

}  // namespace
}  // namespace ward
