/*
 * Checks the overlay that fades the player's view, then the frequency and foveation settings of
 * the headset display. A fader's alpha runs from 0, open, to 1, closed. On an active object
 * FadeOut and FadeIn only start the change, and later World steps carry it out over fadeTime, so
 * the timed tests set fadeTime first and step before reading the result. PaintedOverlays shows
 * what all faders together draw. The display tests alter the module's settings in place and watch
 * its answers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "ServicesTestSupport.h"
#include "platform/core/TypeRegistry.h"
#include "platform/headset/HeadsetDisplay.h"
#include "platform/headset/ScreenFader.h"

namespace hw {
namespace {

using test::kFrame;

// The player's eyes use 1 s, 0.1 s and 0.05 s.
class FaderTimes : public testing::TestWithParam<float> {};

TEST_P(FaderTimes, ClosesToNearBlackInItsTimeAndOpensAgain) {
    const float fadeTime = GetParam();
    test::TempFolder dir;
    World world(test::Options(dir.path()));
    auto& fader = world.CreateGameObject("Eyes").AddComponent<ScreenFader>();
    fader.fadeTime = fadeTime;
    world.Step();
    ASSERT_TRUE(fader.isOpen());

    // Counts the frames strictly inside the fade. The 1e-3 keeps an exact multiple from including
    // its last frame: at 60 frames a second 0.1 s is 6 frames, and the floor of 5.999 gives 5.
    const int framesInside = static_cast<int>(std::floor(fadeTime / kFrame - 1e-3));
    // Both directions run on the same fader, so opening begins from the state that closing left.
    for (auto [start, end, target] : {std::tuple{0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(target);
        if (target == 1.0f)
            fader.FadeOut();
        else
            fader.FadeIn();
        // Starting a fade does not move the alpha; the first change comes with the next step.
        EXPECT_FLOAT_EQ(fader.currentAlpha(), start);
        float last = start;
        for (int i = 0; i < framesInside; ++i) {
            world.Step();
            const float a = fader.currentAlpha();
            EXPECT_GT(a, std::min(start, end));
            EXPECT_LT(a, std::max(start, end));
            // Compared with the frame before, so a stalled fade fails as well as one that turns
            // back.
            EXPECT_TRUE(target == 1.0f ? a > last : a < last) << "frame " << i;
            EXPECT_FALSE(fader.isOpen());
            last = a;
        }
        world.Steps(2);  // the frame that reaches the fade time, and one to spare
        // An exact comparison: the fade has to land on its end value, not merely come close.
        EXPECT_EQ(fader.currentAlpha(), end);
        EXPECT_FALSE(fader.fading());
        EXPECT_EQ(fader.isOpen(), end == 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(EyeSpeeds, FaderTimes, testing::Values(1.0f, 0.1f, 0.05f),
                         [](const auto& p) {
                             // A test name cannot hold a decimal point, so the time is given in
                             // whole milliseconds: 0.05 becomes 50ms.
                             return std::to_string(static_cast<int>(p.param * 1000)) + "ms";
                         });

// One fader on an object of its own.
class Eyes : public testing::Test {
protected:
    // Declaration order matters: the World needs the folder, and the fader is a reference to a
    // component made in that World.
    test::TempFolder dir_;
    World world{test::Options(dir_.path())};
    ScreenFader& fader = world.CreateGameObject("Eyes").AddComponent<ScreenFader>();
};

TEST_F(Eyes, ClosedViewIsTheFadeColourNearBlack) {
    fader.fadeTime = 0.1f;
    fader.FadeOut();
    // Ten frames are about 0.17 s, well past the 0.1 s fade.
    world.Steps(10);
    const Color c = fader.overlayColor();
    EXPECT_LE(std::max({c.r, c.g, c.b}), 0.05f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
}

TEST_F(Eyes, ReversedFadeStartsWhereTheViewIs) {
    fader.fadeTime = 1.0f;
    fader.FadeOut();
    world.Steps(30);
    const float halfway = fader.currentAlpha();
    // Thirty of sixty frames give one half; the margin is slightly more than one frame's share of
    // 1/60.
    EXPECT_NEAR(halfway, 0.5f, 0.02f);
    fader.FadeIn();
    EXPECT_FLOAT_EQ(fader.currentAlpha(), halfway) << "no jump to fully closed";
    world.Step();
    EXPECT_LT(fader.currentAlpha(), halfway) << "the old fade no longer pulls";
    // With the step above this makes 62 frames, enough for a full second, so the test holds
    // whether the way back takes all of fadeTime or only part of it.
    world.Steps(61);
    EXPECT_TRUE(fader.isOpen());
}

TEST_F(Eyes, RunsOnGameTime) {
    fader.fadeTime = 0.5f;
    world.time().SetTimeScale(0.5f);
    fader.FadeOut();
    world.Steps(30);  // 0.5 s of frames, 0.25 s of game time
    // On unscaled time the 0.5 s fade would be over and the alpha would be 1.
    EXPECT_NEAR(fader.currentAlpha(), 0.5f, 0.02f);
}

TEST(ScreenFader, TheDarkestEnabledFaderDarkensTheViewOnce) {
    test::TempFolder dir;
    World world(test::Options(dir.path()));
    EXPECT_TRUE(test::PaintedOverlays(world).panels.empty()) << "no fader, nothing drawn";
    // Sets the alpha directly, so overlays can be compared without running a fade.
    auto fader = [&](const char* name, float alpha) -> ScreenFader& {
        auto& f = world.CreateGameObject(name).AddComponent<ScreenFader>();
        f.fadeColor = {0.1f, 0.2f, 0.3f, 1};
        f.SetCurrentAlpha(alpha);
        return f;
    };
    fader("Left", 0.25f);
    ScreenFader& right = fader("Right", 0.75f);
    ScreenFader& open = fader("Open", 0);
    // Three faders give one panel with the highest alpha, 0.75. Painting both dark ones in turn
    // would have covered 1 - 0.75 * 0.25 = 0.8125 of the view.
    EXPECT_EQ(test::PaintedOverlays(world).panels, (std::vector<Color>{{0.1f, 0.2f, 0.3f, 0.75f}}));
    right.SetEnabled(false);
    EXPECT_EQ(test::PaintedOverlays(world).panels, (std::vector<Color>{{0.1f, 0.2f, 0.3f, 0.25f}}));
    world.Destroy(*world.Find("Left"));
    world.Step();
    // The fader still enabled has alpha 0, and that draws no panel rather than a clear one.
    EXPECT_TRUE(test::PaintedOverlays(world).panels.empty()) << open.gameObject().name();
}

TEST(ScreenFader, InactiveFaderJumpsToTheEnd) {
    test::TempFolder dir;
    World world(test::Options(dir.path()));
    GameObject& go = world.CreateGameObject("Eyes");
    auto& fader = go.AddComponent<ScreenFader>();
    // No step follows in this test, so the end values must be set by the fade calls themselves.
    go.SetActive(false);
    fader.FadeOut();
    EXPECT_EQ(fader.currentAlpha(), 1.0f);
    fader.FadeIn();
    EXPECT_TRUE(fader.isOpen());
}

TEST(ScreenFader, SceneFilesSetItsFields) {
    test::TempFolder dir;
    const auto path = dir.path() / "FaderScene.json";
    std::ofstream(path) << R"({ "scene": "FaderScene", "objects": [
        { "name": "Eyes", "components": [
          { "type": "ScreenFader", "fadeTime": 0.5, "fadeColor": [0, 0, 0, 1], "currentAlpha": 1 } ] } ] })";
    World world(test::Options(dir.path()));
    ASSERT_EQ(world.LoadSceneNow(path.string()), "");
    auto* fader = world.FindObjectOfType<ScreenFader>();
    ASSERT_NE(fader, nullptr);
    EXPECT_FLOAT_EQ(fader->fadeTime, 0.5f);
    EXPECT_FALSE(fader->isOpen()) << "a scene can start with the eyes shut";
    const TypeInfo* type = TypeRegistry::Instance().Find("ScreenFader");
    ASSERT_NE(type, nullptr);
    // A null here means the name is not registered, which would catch a fade method left out of
    // the type's operations.
    EXPECT_NE(type->FindOperation("FadeIn"), nullptr);
    EXPECT_NE(type->FindOperation("FadeOut"), nullptr);
}

TEST(HeadsetDisplay, FrequenciesOnceTheDisplayIsUp) {
    test::TempFolder dir;
    World world(test::Options(dir.path()));
    HeadsetDisplay& display = world.Module<HeadsetDisplay>();
    display.settings().listedAfterFrames = 3;
    EXPECT_FLOAT_EQ(display.displayFrequency(), 60.0f);
    // With listedAfterFrames at 3, two frames leave the list empty and the third fills it.
    world.Steps(2);
    EXPECT_TRUE(display.displayFrequenciesAvailable().empty());
    EXPECT_FALSE(display.SetDisplayFrequency(72.0f)) << "nothing can be set before the list";
    world.Step();
    EXPECT_EQ(display.displayFrequenciesAvailable(), (std::vector<float>{60.0f, 72.0f}));
    EXPECT_TRUE(display.SetDisplayFrequency(72.0f));
    // 90 is not in the list, so it is refused and the earlier 72 stays.
    EXPECT_FALSE(display.SetDisplayFrequency(90.0f));
    EXPECT_FLOAT_EQ(display.displayFrequency(), 72.0f);
}

TEST(HeadsetDisplay, FoveationOnlyWhereSupported) {
    test::TempFolder dir;
    World world(test::Options(dir.path()));
    HeadsetDisplay& display = world.Module<HeadsetDisplay>();
    ASSERT_TRUE(display.fixedFoveatedRenderingSupported());
    display.SetFixedFoveatedRenderingLevel(FoveationLevel::Medium);
    EXPECT_EQ(display.fixedFoveatedRenderingLevel(), FoveationLevel::Medium);
    // Turning support off keeps the level already set; the request for High is then ignored
    // without a result to check.
    display.settings().foveationSupported = false;
    display.SetFixedFoveatedRenderingLevel(FoveationLevel::High);
    EXPECT_EQ(display.fixedFoveatedRenderingLevel(), FoveationLevel::Medium);
}

}  // namespace
}  // namespace hw
