#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/WindowedGame.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using test::Brightness;
using WindowScreenshot = test::WindowedGame;

// The done-when picture: lit geometry, fog, a sprite, 3D text and a canvas label.
TEST_F(WindowScreenshot, SandboxShowsLitGeometryOverTheUnlitBackground) {
    const fs::path picture = dir_ / "out.png";
    ASSERT_EQ(RunGame("--scene Sandbox --frames 120", picture), 0);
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
    ASSERT_EQ(RunGame("--scene Sandbox --mode vr --fps 60 --script " + Quoted(script), stereo), 0);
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

}  // namespace
}  // namespace hw
