/*
 * Checks the gaze pointer in a small scene with a camera, a pointer and, if wanted, a wall at a
 * chosen distance. Two objects share the work: the parent is placed and scaled by depth and shown
 * or hidden each frame, while its child sprite changes picture, colour and size. The tests set a
 * look or a wall, step the world and read both transforms and the renderer. The renderer's enabled
 * flag is shared state, as both components can switch it.
 */
#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "player/Reticle.h"
#include "player/ReticleSprite.h"
#include "support/PlayerRig.h"

namespace ward {
namespace {

using test::SceneWorld;

// These three values repeat the numbers written into the scene text below, so they have to change
// together with it.
constexpr float kDesignDepth = 2.0f;
const hw::Vector3 kReticleScale{0.5f, 0.5f, 0.5f};
const hw::Vector3 kSpriteScale{0.01f, 0.01f, 0.01f};

// A camera at the origin looking along +z with the reticle at its design depth of 2 m, and
// a wall whose near face is `wallDistance` in front of it (none when 0).
std::string ReticleScene(float wallDistance) {
    std::string wall;
    // The box is 0.1 thick and placed by its centre, so half of that is added: for a distance of
    // 0.6 the centre is at 0.65 and the near face at 0.65 - 0.05 = 0.6. The text begins with a
    // comma because it continues a list that already holds the camera.
    if (wallDistance > 0)
        wall = R"(, { "name": "Wall", "position": [0, 0, )" + std::to_string(wallDistance + 0.05f) +
               R"(], "components": [ { "type": "BoxCollider", "size": [2, 2, 0.1] } ] })";
    return R"({ "scene": "ReticleTest", "objects": [
        { "name": "Cam", "tag": "MainCamera", "components": [ { "type": "Camera" } ],
          "children": [
            { "name": "Reticle", "position": [0, 0, 2], "scale": [0.5, 0.5, 0.5],
              "components": [ { "type": "Reticle" } ],
              "children": [
                { "name": "Sprite", "scale": [0.01, 0.01, 0.01], "components": [
                    { "type": "SpriteRenderer", "sprite": "sprite:reticle_dot" },
                    { "type": "ReticleSprite", "_IdleSprite": "sprite:reticle_dot",
                      "_ActiveSprite": "sprite:reticle_active",
                      "_PositiveColor": [0, 1, 0, 1] } ] } ] } ] } )" +
           wall + "] }";
}

struct ReticleWorld : SceneWorld {
    explicit ReticleWorld(float wallDistance = 0) {
        Load(ReticleScene(wallDistance));
        world.Step();
    }
    Reticle& reticle() { return Get<Reticle>("Cam/Reticle"); }
    ReticleSprite& look() { return Get<ReticleSprite>("Cam/Reticle/Sprite"); }
    hw::SpriteRenderer& renderer() { return Get<hw::SpriteRenderer>("Cam/Reticle/Sprite"); }
    // Two transforms matter: this one carries position and depth scale, and `sprite()` carries the
    // size that the looks animate.
    hw::Transform& placed() { return reticle().transform(); }
    hw::Transform& sprite() { return look().transform(); }
};

struct PlacementCase {
    const char* name;
    float wallDistance;  // 0: nothing in range
    bool visible;
    float depth;  // where the pointer sits, and its scale per unit of idle scale
};

class ReticlePlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(ReticlePlacement, SitsOnWhatTheViewCentreRestsOn) {
    const PlacementCase& c = GetParam();
    ReticleWorld w(c.wallDistance);
    // Visibility is checked over several frames in a row, so a pointer that flickers between
    // hidden and shown fails too.
    for (int frame = 0; frame < 5; ++frame) {
        w.world.Step();
        ASSERT_EQ(w.renderer().enabled(), c.visible) << "frame " << frame;
    }
    // A hidden pointer has no expected place; the depth of such rows is a filler.
    if (!c.visible) return;
    EXPECT_NEAR(w.placed().localPosition().z, c.depth, 1e-3);
    EXPECT_NEAR(w.placed().localPosition().x, 0, 1e-6);
    // The scale grows with the depth, so the pointer keeps its apparent size: at 0.6 m it is 0.5 ×
    // 0.6 = 0.3, at the design depth 0.5 × 2 = 1.
    EXPECT_NEAR(w.placed().localScale().x, kReticleScale.x * c.depth, 1e-3);
    EXPECT_NEAR(w.placed().localScale().y, kReticleScale.y * c.depth, 1e-3);
}

// The design depth is also the greatest one: a wall at 3 m puts the pointer at 2, the same as with
// no wall at all. At the near end 0.5 hides it and 0.51 shows it.
INSTANTIATE_TEST_SUITE_P(Depths, ReticlePlacement,
                         ::testing::Values(PlacementCase{"TooClose", 0.4f, false, 0},
                                           // At the 0.5 m limit itself it hides.
                                           PlacementCase{"AtTheLimit", 0.5f, false, 0},
                                           PlacementCase{"JustPastTheLimit", 0.51f, true, 0.51f},
                                           PlacementCase{"JustFarEnough", 0.6f, true, 0.6f},
                                           PlacementCase{"WithinDesignDepth", 1.5f, true, 1.5f},
                                           PlacementCase{"BeyondDesignDepth", 3.0f, true,
                                                         kDesignDepth},
                                           PlacementCase{"NothingThere", 0, true, kDesignDepth}),
                         test::CaseName());

TEST(Reticle, HiddenUntilActiveAgainThenBackOnTheNextFrame) {
    ReticleWorld w(0.6f);
    w.reticle().HideReticle();
    EXPECT_FALSE(w.renderer().enabled());
    w.world.Steps(10);
    EXPECT_FALSE(w.renderer().enabled());
    // A look set meanwhile does not bring it back either.
    w.look().PositiveReticle();
    w.world.Steps(3);
    EXPECT_FALSE(w.renderer().enabled());

    // Setting the flag does not touch the renderer by itself; the next frame places the pointer
    // and shows it again.
    w.reticle()._active = true;
    w.world.Step();
    EXPECT_TRUE(w.renderer().enabled());
    EXPECT_NEAR(w.placed().localPosition().z, 0.6f, 1e-3);
}

// Here the sprite is hidden directly and the parent stays active, so the parent's next placement
// turns the renderer on again. Hiding for longer has to go through the parent.
TEST(ReticleSprite, SpriteHideLastsOnlyUntilTheNextPlacement) {
    ReticleWorld w;
    w.look().HideReticle();
    EXPECT_FALSE(w.renderer().enabled());
    w.world.Step();
    EXPECT_TRUE(w.renderer().enabled());
}

TEST(ReticleSprite, LooksSetStatusColourSizeAndPicture) {
    ReticleWorld w;
    ReticleSprite& look = w.look();
    EXPECT_EQ(look._Status, 0);
    EXPECT_EQ(w.renderer().sprite, look._IdleSprite);
    EXPECT_EQ(look._IdleColor, hw::Color::white());  // the material's own colour

    look.NegativeReticle();
    EXPECT_EQ(look._Status, 1);
    // The picture changes inside the call, while colour and size move towards their goals over the
    // following frames; hence the 2 s before those are read. The goal for the width is twice the
    // idle 0.01.
    EXPECT_EQ(w.renderer().sprite, look._ActiveSprite);  // at once
    w.Run(2.0);
    EXPECT_NEAR(w.renderer().material().color().g, 0, 1e-3);
    EXPECT_NEAR(w.sprite().localScale().x, 0.02f, 1e-4);

    look.PositiveReticle();
    EXPECT_EQ(look._Status, 2);
    w.Run(2.0);
    EXPECT_NEAR(w.renderer().material().color().r, 0, 1e-3);
    EXPECT_NEAR(w.renderer().material().color().g, 1, 1e-3);

    look.FadeOut();
    w.Run(2.0);
    EXPECT_NEAR(w.renderer().material().color().a, 0, 1e-3);
}

// The picture turns idle in the first frame whose end finds the pointer within 0.004 of its
// idle width, not before and not later.
TEST(ReticleSprite, IdlePictureReturnsOnlyOnceShrunkBack) {
    ReticleWorld w;
    ReticleSprite& look = w.look();
    look.PositiveReticle();
    w.Run(2.0);
    look.IdleReticle();
    EXPECT_EQ(look._Status, 0);
    const float threshold = kSpriteScale.x + 0.004f;
    bool switched = false;
    // The limit of 120 frames ends the loop if the picture does not come back; the check after it
    // then reports that. Width and picture are read after the same step, so the switch must fall
    // in the very frame in which the width drops to 0.014 or less.
    for (int frame = 0; frame < 120 && !switched; ++frame) {
        w.world.Step();
        const float x = w.sprite().localScale().x;
        switched = w.renderer().sprite == look._IdleSprite;
        if (switched) {
            EXPECT_LE(x, threshold) << "frame " << frame;
        } else {
            EXPECT_GT(x, threshold) << "frame " << frame;
        }
    }
    EXPECT_TRUE(switched);
    w.Run(2.0);
    EXPECT_NEAR(w.sprite().localScale().x, kSpriteScale.x, 1e-5);
    EXPECT_NEAR(w.renderer().material().color().r, 1, 1e-3);
}

TEST(ReticleSprite, PositiveBeforeTheShrinkEndsNeverFlashesTheIdlePicture) {
    ReticleWorld w;
    ReticleSprite& look = w.look();
    look.PositiveReticle();
    w.Run(2.0);
    look.IdleReticle();
    // Three frames start the shrink and then a new look interrupts it. A switch to the idle
    // picture still pending from `IdleReticle` would show up in one of the 240 frames that follow.
    w.world.Steps(3);
    look.PositiveReticle();
    for (int frame = 0; frame < 240; ++frame) {
        w.world.Step();
        ASSERT_EQ(w.renderer().sprite, look._ActiveSprite) << "frame " << frame;
    }
}

struct PaceCase {
    const char* name;
    float timeScale;
    bool pauseMod;    // ModReticleVRPause / ModReticleVRNormal around the frames
    float speed;      // the field before the change
    float perSecond;  // fraction of the way covered per second of real time
};

class ReticlePace : public ::testing::TestWithParam<PaceCase> {};

// Each frame covers (frame time × speed) of the remaining way.
TEST_P(ReticlePace, OneFrameCoversTheSameFractionOfTheWay) {
    const PaceCase& c = GetParam();
    ReticleWorld w;
    ReticleSprite& look = w.look();
    look.speed = c.speed;
    // Must come with the tiny time scale of the pause: it adjusts `speed` so that the pointer
    // keeps its real-time pace although scaled time almost stands still.
    if (c.pauseMod) look.ModReticleVRPause();
    w.world.time().SetTimeScale(c.timeScale);
    w.world.Step();  // the new time scale applies from this frame's time on
    look.PositiveReticle();
    const float before = w.sprite().localScale().x;
    const double dt = 1.0 / 60.0;
    w.world.Step(dt);
    // Fraction of the remaining way from the current width to the goal of 0.02. At speed 8 a frame
    // of 1/60 s covers 0.133 of it, from 0.01 to about 0.0113.
    const float covered = (w.sprite().localScale().x - before) / (0.02f - before);
    EXPECT_NEAR(covered, c.perSecond * dt, 1e-4);
    if (c.pauseMod) {
        look.ModReticleVRNormal();
        EXPECT_NEAR(look.speed, c.speed, 1e-6);
    }
}

// The pause rows expect the same pace as their unpaused counterparts. The last row leaves the
// adjustment out: 8 × 0.000001 gives 8e-6 per second, practically a standstill.
INSTANTIATE_TEST_SUITE_P(
    Speeds, ReticlePace,
    ::testing::Values(PaceCase{"Normal", 1, false, 8, 8},
                      PaceCase{"GazeOnly", 1, false, 8 / 3.5f, 8 / 3.5f},
                      PaceCase{"VRPauseMenu", 0.000001f, true, 8, 8},
                      PaceCase{"VRPauseMenuGazeOnly", 0.000001f, true, 8 / 3.5f, 8 / 3.5f},
                      PaceCase{"FrozenWithoutTheMod", 0.000001f, false, 8, 8e-6f}),
    test::CaseName());

}  // namespace
}  // namespace ward
