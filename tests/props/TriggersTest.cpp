/*
 * Walks a player through a trigger volume and back, then checks which sounds and animations it set
 * off. Passage holds the world, the volume and the player; each test adds its trigger component
 * before the walk. The second crossing is what tells a trigger that fires once from one that fires
 * each time.
 */
#include <gtest/gtest.h>

#include <set>

#include "physics/PhysicsFixture.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationPlayer.h"
#include "props/PropsFixture.h"
#include "props/TriggerAnimSound.h"
#include "props/TriggerSound.h"

namespace ward {
namespace {

// A trigger volume across the way (z 2..4) and a player who walks through it and back.
struct Passage {
    hw::World world{hw::test::PhysicsOptions()};
    hw::test::Player player;
    hw::BoxCollider* volume;

    explicit Passage(const char* playerName) {
        hw::test::AddFloor(world);
        volume = &hw::test::AddBox(world, "Creak", {{0, 1, 3}, {3, 2, 2}, "Ignore Raycast", true});
        player = hw::test::AddPlayer(world);
        // The trigger goes by the object's name, so each test picks who is walking.
        player.go->SetName(playerName);
    }
    void WalkThroughAndBack() {
        // 150 frames last 2.5 s, so at speed 3 the player covers about 7.5 m each way, more than
        // the 2 m depth of the volume.
        for (float speed : {3.0f, -3.0f}) {
            player.walker->velocity = {0, 0, speed};
            world.Steps(150);
        }
        player.walker->velocity = {};
    }
};

TEST(SoundTriggerTest, FiresOnceAndOnlyForThePlayersCollider) {
    // The last name only begins with the right one, so it shows that the whole name has to match.
    for (const char* name : {"_FPSPlayer", "Player", "_FPSPlayer2"}) {
        Passage p(name);
        // The walk takes about 5 s. A 20 s clip is still playing afterwards, so its one-shot
        // object can be counted.
        auto sound = test::Clip("creak", 20);
        p.volume->gameObject().AddComponent<TriggerSound>().m_Sound = sound;
        p.WalkThroughAndBack();
        const bool fires = std::string(name) == "_FPSPlayer";
        const auto played = test::PlayedAtPoint(p.world, sound);
        ASSERT_EQ(played.size(), fires ? 1u : 0u) << name;
        // Firing disables the volume's collider; for the other names it stays enabled.
        EXPECT_EQ(p.volume->enabled(), !fires) << name;
        if (fires) {
            EXPECT_EQ(played[0]->transform().position(), (hw::Vector3{0, 1, 3}));
        }
    }
}

TEST(SoundTriggerTest, SilentWithoutItsClip) {
    Passage p("_FPSPlayer");
    p.volume->gameObject().AddComponent<TriggerSound>();
    p.WalkThroughAndBack();
    // Without a clip the trigger is still used up, but it creates no audio source and logs no
    // error.
    EXPECT_FALSE(p.volume->enabled());
    EXPECT_TRUE(p.world.FindObjectsOfType<hw::AudioSource>().empty());
    for (const hw::LogLine& line : p.world.log().lines())
        EXPECT_NE(line.level, hw::LogLevel::Error);
}

TEST(SoundTriggerTest, AnimatedTriggerPlaysItsClipOnceAndNamesItselfWithoutASound) {
    for (bool withSound : {true, false}) {
        Passage p("_FPSPlayer");
        hw::GameObject& go = p.volume->gameObject();
        auto& player = go.AddComponent<hw::AnimationPlayer>();
        // With automatic play off, only the trigger can have started the animation.
        player.playAutomatically = false;
        player.clip = std::make_shared<hw::AnimationClip>("swing", 10, false,
                                                          std::vector<hw::AnimationClip::Track>{});
        auto& trigger = go.AddComponent<TriggerAnimSound>();
        auto sound = test::Clip("bang", 20);
        if (withSound) trigger.m_Sound = sound;
        p.WalkThroughAndBack();
        EXPECT_TRUE(player.isPlaying()) << withSound;
        EXPECT_EQ(test::PlayedAtPoint(p.world, sound).size(), withSound ? 1u : 0u);
        // The message ends with the name of the volume's object. A count of exactly 1 after two
        // crossings shows that the trigger ran once.
        EXPECT_EQ(p.world.log().Count("TriggerAnimSound: Sound not specified for - Creak"),
                  withSound ? 0u : 1u);
    }
}

}  // namespace
}  // namespace ward
