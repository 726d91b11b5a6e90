/*
 * Plays keyframed clips on a chest and checks the pose of its child "Lid" after steps of a chosen
 * length. The fixture's clip `open` lasts one second, does not loop, and moves, turns and scales
 * the lid. The expected numbers follow from the keys by straight-line interpolation.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationPlayer.h"
#include "support/Probe.h"

namespace hw {
namespace {

std::shared_ptr<AnimationClip> Clip(const std::string& name, const char* text) {
    std::string err;
    auto c = AnimationClip::Parse(name, Json::parse(text), name, err);
    EXPECT_NE(c, nullptr) << err;
    return c;
}

// The members are initialised from top to bottom and each needs those above it: the world makes
// the chest, which is the lid's parent and the player's owner.
struct AnimationPlayerTest : ::testing::Test {
    World world{test::TestOptions()};
    GameObject& chest = world.CreateGameObject("Chest");
    Transform& lid = world.CreateGameObject("Lid", &chest.transform()).transform();
    AnimationPlayer& player = chest.AddComponent<AnimationPlayer>();
    std::shared_ptr<AnimationClip> open = Clip("open", R"({ "tracks": [ { "path": "Lid",
        "position": [[0, [0, 0, 0]], [0.5, [0, 1, 0]], [1, [0, 1, 2]]],
        "rotation": [[0, [0, 0, 0]], [1, [0, 270, 0]]], "scale": [[0.5, [1, 1, 1]], [1, [2, 2, 2]]] } ] })");
};

TEST_F(AnimationPlayerTest, MovesAChildAlongItsKeyframesAndStopsAtTheEnd) {
    player.clip = open;
    ASSERT_TRUE(player.Play());
    EXPECT_FLOAT_EQ(open->length(), 1);  // from the last key
    struct Step {
        double dt;
        Vector3 position;
        float yaw;
        float scale;
        bool playing;
    };
    // At 0.25 s the lid is halfway between the position keys at 0 and 0.5, and the yaw is 0.25 *
    // 270 = 67.5. The angles themselves are blended, since the shortest way to 270 would turn
    // backwards. Scale keeps its first key's value until 0.5 s and is halfway, at 1.5, by 0.75 s.
    const Step steps[] = {
        {0.25, {0, 0.5f, 0}, 67.5f, 1, true},
        {0.25, {0, 1, 0}, 135, 1, true},
        {0.25, {0, 1, 1}, 202.5f, 1.5f, true},
        {0.5, {0, 1, 2}, 270, 2, false},  // past the end: the last pose, exactly
    };
    for (const Step& s : steps) {
        world.Step(s.dt);
        EXPECT_EQ(lid.localPosition(), s.position) << world.time().time();
        EXPECT_NEAR(lid.localEulerAngles().y, s.yaw, 1e-3) << world.time().time();
        EXPECT_NEAR(lid.localScale().x, s.scale, 1e-5) << world.time().time();
        EXPECT_EQ(player.isPlaying(), s.playing) << world.time().time();
    }
    world.Step(0.25);
    EXPECT_EQ(lid.localPosition(), Vector3(0, 1, 2));
}

TEST_F(AnimationPlayerTest, NamedClipsPlayFromTheStartAndLoopingOnesGoOn) {
    auto bob = Clip("bob", R"({ "loop": true, "length": 0.5,
        "tracks": [ { "path": "Lid", "position": [[0, [0, 0, 0]], [0.5, [0, 1, 0]]] } ] })");
    player.clips = {open};
    player.AddClip(bob, "wobble");
    EXPECT_FALSE(player.Play());  // no default clip
    // The clip was added as "wobble", so its own name finds nothing.
    EXPECT_FALSE(player.Play("bob"));
    EXPECT_TRUE(world.log().ContainsDiag("no clip \"bob\""));
    ASSERT_TRUE(player.Play("wobble"));
    // 0.7 s wraps in the 0.5 s loop to 0.2 s, which is 0.4 of the way up.
    world.Steps(7, 0.1);
    EXPECT_TRUE(player.IsPlaying("wobble"));
    EXPECT_NEAR(lid.localPosition().y, 0.4f, 1e-5);
    ASSERT_TRUE(player.Play("open"));  // known by its own name
    EXPECT_EQ(player.playingClip(), "open");
    world.Step(0.5);
    EXPECT_NEAR(lid.localPosition().y, 1, 1e-5);
    ASSERT_TRUE(player.Play("open"));  // again from the start
    world.Step(0.25);
    EXPECT_NEAR(lid.localPosition().y, 0.5f, 1e-5);
    player.Stop();
    world.Step(0.25);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_NEAR(lid.localPosition().y, 0.5f, 1e-5);
}

TEST_F(AnimationPlayerTest, PlaysItsDefaultClipWhenEnabledAndRunsInScaledTime) {
    // The player was added before it had a clip, so it is switched off and on again to be enabled
    // with one.
    chest.SetActive(false);
    player.clip = open;
    chest.SetActive(true);
    EXPECT_TRUE(player.IsPlaying("open"));
    world.time().SetTimeScale(0.5f);
    // Half a second at scale 0.5 plays 0.25 s of the clip.
    world.Step(0.5);
    EXPECT_NEAR(lid.localPosition().y, 0.5f, 1e-5);
    player.playAutomatically = false;
    chest.SetActive(false);
    chest.SetActive(true);
    EXPECT_NEAR(player.time(), 0.25f, 1e-5);  // not restarted
}

}  // namespace
}  // namespace hw
