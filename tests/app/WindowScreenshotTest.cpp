#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/WindowedGame.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using test::Brightness;
// Each picture is drawn in software: the runs take a fixed 20 frames a second, so that their
// seconds of play cost a third of the frames.
using WindowScreenshot = test::WindowedGame;

// The done-when picture: lit geometry, fog, a sprite, 3D text and a canvas label.
TEST_F(WindowScreenshot, SandboxShowsLitGeometryOverTheUnlitBackground) {
    const fs::path picture = dir_ / "out.png";
    ASSERT_EQ(RunGame("--scene Sandbox --fps 20 --frames 40", picture), 0);
    auto shot = Read(picture);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width(), 1280);
    ASSERT_EQ(shot->height(), 720);

    // Not blank: the picture's boxes differ a great deal from one another.
    float darkest = 255, brightest = 0;
    for (int y = 0; y < 720; y += 80)
        for (int x = 0; x < 1280; x += 80) {
            const float b = Brightness(*shot, x, y, x + 80, y + 80);
            darkest = std::min(darkest, b);
            brightest = std::max(brightest, b);
        }
    EXPECT_GT(brightest - darkest, 20);

    // The moonlit floor in front of the camera against the night above the horizon (the
    // lamp on its post blinks, so neither box is near it).
    const float floor = Brightness(*shot, 150, 520, 450, 620);
    const float sky = Brightness(*shot, 900, 60, 1200, 140);
    EXPECT_GT(floor, sky + 5) << "floor " << floor << ", sky " << sky;

    // The title label of the screen canvas, white text at the top left.
    EXPECT_GT(Brightness(*shot, 16, 16, 140, 48), sky + 25);
}

// With the XR subsystem running each half of the window is one eye with its own copy of
// the screen canvas.
TEST_F(WindowScreenshot, StereoViewShowsTwoEyesSideBySide) {
    const fs::path script = dir_ / "stereo.script", mono = dir_ / "mono.png",
                   stereo = dir_ / "stereo.png";
    std::ofstream(script) << "at 0.2 screenshot \"" << mono.string() << "\"\n"
                          << "at 0.3 call Settings Settings.StartXR\n"
                          << "at 1.0 quit\n";
    ASSERT_EQ(RunGame("--scene Sandbox --mode vr --fps 20 --script " + Quoted(script), stereo), 0);
    auto before = Read(mono), after = Read(stereo);
    ASSERT_TRUE(before && after);
    const float dark = Brightness(*before, 900, 60, 1200, 140);
    // The title label: once at the top left of the window, then at the top left of each eye.
    EXPECT_GT(Brightness(*before, 16, 16, 140, 48), dark + 25);
    EXPECT_LT(Brightness(*before, 656, 16, 780, 48), dark + 10);
    EXPECT_GT(Brightness(*after, 16, 16, 140, 48), dark + 25);
    EXPECT_GT(Brightness(*after, 656, 16, 780, 48), dark + 25);
    // Both eyes see the moonlit floor.
    EXPECT_GT(Brightness(*after, 100, 560, 300, 640), dark + 5);
    EXPECT_GT(Brightness(*after, 740, 560, 940, 640), dark + 5);
}

// Pixels of the box around (cx, cy), `half` on each side, that pass `test` (0..255 colour).
template <class Test>
int CountPixels(const Texture& t, int cx, int cy, int half, Test test) {
    int n = 0;
    for (int y = cy - half; y < cy + half; ++y)
        for (int x = cx - half; x < cx + half; ++x) {
            const Color c = t.GetPixel(x, t.height() - 1 - y);
            n += test(c.r * 255, c.g * 255, c.b * 255) ? 1 : 0;
        }
    return n;
}

bool White(float r, float g, float b) {
    return r > 190 && g > 190 && b > 190;
}
bool Red(float r, float g, float b) {
    return r > 150 && g < 90 && b < 90;
}

// The gaze pointer at 1280 x 720, mono and in each stereo eye: the idle dot some 10 pixels
// across, the positive and negative rings some 25.
TEST_F(WindowScreenshot, TheReticleIsPlainlyVisibleInEachLook) {
    const std::string sprite =
        "\"Player/Body/UpperBody/Head/Main Camera/Interaction/Reticle/ReticleSprite\"";
    const fs::path script = dir_ / "looks.script", idle = dir_ / "idle.png",
                   positive = dir_ / "positive.png", negative = dir_ / "negative.png";
    std::ofstream(script) << "at 0.4 screenshot \"" << idle.string() << "\"\n"
                          << "at 0.45 call " << sprite << " ReticleSprite.PositiveReticle\n"
                          << "at 1.0 screenshot \"" << positive.string() << "\"\n"
                          << "at 1.05 call " << sprite << " ReticleSprite.NegativeReticle\n"
                          << "at 1.6 quit\n";
    ASSERT_EQ(RunGame("--scene TestLevel --fps 20 --script " + Quoted(script), negative), 0);
    auto idleShot = Read(idle), positiveShot = Read(positive), negativeShot = Read(negative);
    ASSERT_TRUE(idleShot && positiveShot && negativeShot);
    EXPECT_GE(CountPixels(*idleShot, 640, 360, 30, White), 40);  // a disc of ~10 px: ~78
    EXPECT_GE(CountPixels(*positiveShot, 640, 360, 30, White), 120);
    EXPECT_GE(CountPixels(*negativeShot, 640, 360, 30, Red), 120);
    EXPECT_LT(CountPixels(*negativeShot, 640, 360, 30, White), 40);  // the ring is red now

    const fs::path stereo = dir_ / "stereo.png";
    ASSERT_EQ(RunGame("--scene TestLevel --mode vr --fps 20 --frames 14", stereo), 0);
    auto stereoShot = Read(stereo);
    ASSERT_TRUE(stereoShot);
    for (int eyeCentre : {320, 960})
        EXPECT_GE(CountPixels(*stereoShot, eyeCentre, 360, 30, White), 40) << eyeCentre;
}

}  // namespace
}  // namespace hw
