/*
 * Sets buttons around a camera, turns the camera to one of them and asks `BotPointer` what keeps
 * the pointer's ray from it. The answer is a text, empty when the button can be pressed and
 * otherwise the reason. The scene is written to a temporary file and loaded afresh for each test,
 * and AimAt does the turning, the pointer move and the one frame between them and the question.
 * The last tests ask what counts as a button in the world, and which button serves for a hidden
 * one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/BotControls.h"
#include "app/BotPointer.h"
#include "platform/core/ResolveContext.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "support/TempFolder.h"

namespace hw {
namespace {

// A headset menu's view with buttons all round it: one in reach, the others kept from the
// ray each in its own way.
class BotPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto file = dir_.path() / "Panels.json";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before it is loaded. "Cover" stands at z -2, between the eye and "Behind" at z -3. In
        // "Slot", "New" and "Load" share one place while "Gone" is 1 m to the side.
        std::ofstream(file) << R"({ "scene": "Panels", "objects": [
            { "name": "Eye", "tag": "MainCamera",
              "components": [ { "type": "Camera" }, { "type": "HeadsetPointer" } ] },
            )" << Button("Near", "[0, 0, 2]")
                            << "," << Button("Far", "[25, 0, 0]") << ","
                            << Button("Behind", "[0, 0, -3]") << R"(,
            { "name": "Cover", "layer": "UI", "position": [0, 0, -2],
              "components": [ { "type": "BoxCollider", "size": [1, 1, 0.02] } ] },
            { "name": "Panel", "active": false, "children": [ )"
                            << Button("Hidden", "[-2, 0, 0]") << R"( ] },
            { "name": "Locked", "layer": "UI", "position": [0, 2, 2], "components": [
                { "type": "BoxCollider", "size": [0.4, 0.1, 0.02] },
                { "type": "Button", "interactable": false } ] },
            { "name": "Slot", "position": [0, -2, 2], "children": [
              { "name": "New", "active": false, "layer": "UI", "components": [ { "type": "Button" } ] },
              { "name": "Load", "layer": "UI", "components": [ { "type": "Button" } ] },
              { "name": "Gone", "active": false, "position": [1, 0, 0], "layer": "UI",
                "components": [ { "type": "Button" } ] } ] },
            { "name": "Painted", "position": [2, 0, 2], "components": [
                { "type": "BoxCollider", "size": [0.4, 0.1, 0.02] }, { "type": "Button" } ] } ] })";
        ASSERT_EQ(world_.LoadSceneFileNow(file.string()), "");
    }

    // Builds the JSON of a pressable button. The thin box collider is what the ray meets, and `at`
    // is pasted in as it is, so it must be a JSON array of three numbers.
    static std::string Button(const char* name, const char* at) {
        return std::string(R"({ "name": ")") + name + R"(", "layer": "UI", "position": )" + at +
               R"(, "components": [ { "type": "BoxCollider", "size": [0.4, 0.1, 0.02] },
                                    { "type": "Button" } ] })";
    }

    // As a walkthrough names it: hidden objects too.
    GameObject* Resolve(const char* path) {
        ResolveContext ctx{&world_, nullptr, nullptr, &world_.activeScene()};
        std::string error;
        GameObject* object = ResolvePath(ctx, path, error);
        EXPECT_NE(object, nullptr) << error;
        return object;
    }

    // The head turned onto it, the pointer at the view's centre, one frame for the pointer.
    std::string AimAt(const char* path) {
        GameObject* button = Resolve(path);
        // Resolve has already reported the failure. "?" equals none of the expected answers, so
        // the case fails too, without following a null pointer.
        if (!button) return "?";
        // Camera::main() takes no world, so the scope says which one is meant.
        World::Scope scope(world_);
        Transform& eye = Camera::main()->transform();
        eye.SetRotation(Quaternion::LookRotation(button->transform().position() - eye.position()));
        world_.Module<InputSystem>().feed().PointerMove(BotControls::ScreenCentre());
        world_.Step();
        return BotPointer::Blocked(world_, *button);
    }

    // Declared before `world_` and so destroyed after it: the folder outlives the world.
    test::TempFolder dir_;
    World world_;
};

TEST_F(BotPointerTest, SaysWhatKeepsTheRayOffTheButton) {
    struct Case {
        const char* button;
        const char* blocked;
    };
    // A button may fail in one way only, or another reason could be named first. "Far", for
    // example, is shown, interactable and on the right layer, but at 25 m it lies beyond the 20 m
    // reach.
    const Case cases[] = {
        {"Near", ""},
        {"Far", "it is 25 m away, beyond the ray's 20 m"},
        {"Behind", "the ray meets Cover first"},
        {"Panel/Hidden", "it is hidden (Panel is inactive)"},
        {"Locked", "the button is not interactable"},
        {"Painted", "it is not on the \"UI\" layer, the only one the ray sees"},
    };
    for (const Case& c : cases) EXPECT_EQ(AimAt(c.button), c.blocked) << c.button;
}

// Only the button the ray rests on is reached; aimed past one, the ray meets nothing.
TEST_F(BotPointerTest, OnlyTheButtonUnderTheRayIsReached) {
    ASSERT_EQ(AimAt("Near"), "");
    World::Scope scope(world_);
    // The view still rests on "Near", so asking about another button names the one that the ray
    // really meets.
    EXPECT_EQ(BotPointer::Blocked(world_, *Resolve("Far")), "the ray meets Near first");
    // This aims at "Painted", at (2, 0, 2), but the ray does not see its layer and goes through.
    // "Near", straight ahead at yaw 0, is therefore passed by and not covered.
    Camera::main()->transform().SetRotation(Quaternion::Euler(0, 45, 0));
    world_.Step();
    EXPECT_EQ(BotPointer::Blocked(world_, *Resolve("Near")), "the ray passes it by");
}

TEST_F(BotPointerTest, OnlyButtonsInTheWorldArePointedAt) {
    EXPECT_TRUE(BotPointer::IsWorldButton(*world_.Find("Near")));
    // "Cover" has a collider on the "UI" layer but no Button, so a collider alone is not enough.
    EXPECT_FALSE(BotPointer::IsWorldButton(*world_.Find("Cover")));
}

// A hidden button is pressed through the shown one in its very place, and only there.
TEST_F(BotPointerTest, AHiddenButtonIsPressedThroughTheOneInItsPlace) {
    // "New" is hidden and "Load" is shown at the same position, so "Load" is pressed for it.
    // "Gone" has no shown button in its place and "Near" is shown itself, so both come back
    // unchanged. Addresses are compared, to prove it is the very same object.
    EXPECT_EQ(&BotPointer::InItsPlace(*Resolve("Slot/New")), Resolve("Slot/Load"));
    EXPECT_EQ(&BotPointer::InItsPlace(*Resolve("Slot/Gone")), Resolve("Slot/Gone"));
    EXPECT_EQ(&BotPointer::InItsPlace(*Resolve("Near")), Resolve("Near"));
}

}  // namespace
}  // namespace hw
