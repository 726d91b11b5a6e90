#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/WindowedGame.h"

namespace ward {
namespace {

namespace fs = std::filesystem;
using hw::test::Brightness;
using StreetPicture = hw::test::WindowedGame;

// The fixture street seen from the player, facing the house: the porch lamps either side
// of the front door, the garage door on the right under its alarm light.
TEST_F(StreetPicture, LightsChangeThePictureAndTheLampsFollowTheirSwitches) {
    const fs::path script = dir_ / "street.script", full = dir_ / "full.png",
                   dark = dir_ / "dark.png", swapped = dir_ / "swapped.png";
    // The player's flashlight off, so that only the street's own lights make the picture.
    std::ofstream(script) << "at 0.1 look 4 0\n"
                          << "at 0.1 call _FPSPlayer/Body/UpperBody/RightArm/RightHand/Flashlight "
                             "Flashlight.TurnOff\n"
                          << "at 2.0 screenshot \"" << full.string() << "\"\n"
                          << "at 2.5 screenshot \"" << dark.string() << "\"\n"
                          << "at 3.0 call Lamps/Switch_Lit SwitchLight.SwitchThisLight\n"
                          << "at 3.0 call Lamps/Switch_Off SwitchLight.SwitchThisLight\n"
                          << "at 3.3 quit\n";
    // 20 frames a second keep the times of the script at a third of the frames to draw.
    ASSERT_EQ(RunGame("--scene PropsStreet --fps 20 --script " + Quoted(script), swapped), 0);
    auto a = Read(full), b = Read(dark), c = Read(swapped);
    ASSERT_TRUE(a && b && c);

    // The alarm over the garage is full at the start of each second and dark at its middle.
    // As a ratio: the ambient, the other lamps and the tone map set what the dark half keeps.
    const float garageFull = Brightness(*a, 1020, 260, 1270, 430);
    const float garageDark = Brightness(*b, 1020, 260, 1270, 430);
    EXPECT_GT(garageFull, garageDark * 1.25f) << garageFull << " vs " << garageDark;

    // The lit lamp glows beside the switched-off one; switching both swaps them.
    const float leftLamp = Brightness(*a, 508, 238, 534, 264);
    const float rightLamp = Brightness(*a, 744, 238, 770, 264);
    EXPECT_GT(leftLamp, rightLamp + 60) << leftLamp << " vs " << rightLamp;
    EXPECT_GT(Brightness(*c, 744, 238, 770, 264), Brightness(*c, 508, 238, 534, 264) + 60);
}

}  // namespace
}  // namespace ward
