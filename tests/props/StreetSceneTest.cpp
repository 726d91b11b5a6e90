/*
 * Loads the whole PropsStreet scene for each test and checks that its props work together where
 * they are placed. The first test looks for one object of each listed behaviour and for a log
 * without errors; the others move the player or a prop, let frames run and read the resulting
 * state. Frames must pass after a move, since the trigger volumes notice the player only while the
 * world steps.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "props/Destructible.h"
#include "props/Door.h"
#include "props/GarageDoor.h"
#include "props/LightBehavior.h"
#include "props/PropsFixture.h"
#include "props/SwitchLight.h"
#include "props/TriggerSound.h"

namespace ward {
namespace {

struct StreetScene : ::testing::Test {
    hw::World world{test::SeededOptions()};

    // LoadSceneNow returns an error text, empty on success. A fatal failure here makes the test
    // framework skip the test body.
    void SetUp() override { ASSERT_EQ(world.LoadSceneNow("PropsStreet"), ""); }
    hw::GameObject& Object(const char* path) {
        hw::GameObject* go = world.Find(path);
        EXPECT_NE(go, nullptr) << path;
        return *go;
    }
    // Puts the player standing at (x, z) of the street.
    void PlayerTo(float x, float z) {
        // Setting the position skips the walk, and the five frames after it give the volumes time
        // to register who entered or left before a caller reads their flags.
        Object("_FPSPlayer").transform().SetPosition({x, 0.92f, z});
        world.Steps(5);
    }
};

TEST_F(StreetScene, HoldsEveryPropAndLightBehaviourAndTheirSetUpsPass) {
    // One second of frames lets the set-ups run, so that whatever they log is there for the check
    // at the end.
    world.Steps(60);
    const char* types[] = {"SwitchLight",      "Door",
                           "GarageDoor",       "DoorRange",
                           "Destructible",     "Pickupable",
                           "TriggerSound",     "TriggerAnimSound",
                           "QT_LightBlink",    "QT_LightBlinkTrigger",
                           "Circles",          "FlickerBehavior",
                           "FireBehavior",     "Fire",
                           "Candle",           "Torch",
                           "VolatileFire",     "CalmEmergency",
                           "IntenseEmergency", "PoliceBehavior",
                           "Thunder",          "ThunderWindow",
                           "BlinkBehavior",    "Blink",
                           "Flicker",          "HorrorFlicker",
                           "DualColor",        "DualColorSimple",
                           "MoveBetween",      "MoveOneWay"};
    // Types are looked up by registered name, so a missing registration fails separately from a
    // type that no object in the scene carries.
    for (const char* name : types) {
        const hw::TypeInfo* type = hw::TypeRegistry::Instance().Find(name);
        ASSERT_NE(type, nullptr) << name;
        bool found = false;
        world.ForEachObject([&](hw::GameObject& go) { found = found || type->FindOn(go); }, true);
        EXPECT_TRUE(found) << name;
    }
    // A SwitchLight whose set-up fails removes itself, so a bad lamp or probe in the scene would
    // lower this count.
    EXPECT_EQ(world.FindObjectsOfType<SwitchLight>().size(), 3u);
    for (LightBehavior* b : world.FindObjectsOfType<LightBehavior>())
        EXPECT_NE(b->ThisLight(), nullptr) << b->name();
    for (const hw::LogLine& line : world.log().lines())
        EXPECT_NE(line.level, hw::LogLevel::Error) << line.text;
}

TEST_F(StreetScene, TheFrontDoorAndTheGarageAnswerTheKeyOnlyFromTheirVolumes) {
    auto& door = *Object("Objects/FrontDoor").GetComponent<Door>();
    auto& garage = *Object("Objects/Garage").GetComponent<GarageDoor>();
    world.Steps(5);
    test::Press(world, hw::KeyCode::E);  // from the middle of the street
    // 90 frames are 1.5 s, time enough for a door that had wrongly reacted to show it.
    world.Steps(90);
    EXPECT_FALSE(door.isOpen());
    EXPECT_FALSE(garage.isGarageOpen());

    PlayerTo(0, 4.4f);
    EXPECT_TRUE(door.playerInRange);
    test::Press(world, hw::KeyCode::E);
    world.Steps(90);
    EXPECT_TRUE(door.isOpen());

    // Stepping over to the garage must clear the door's range flag, so that the next key press is
    // meant for the garage alone.
    PlayerTo(7, 4.4f);
    EXPECT_FALSE(door.playerInRange);
    test::Press(world, hw::KeyCode::E);
    EXPECT_TRUE(garage.isGarageOpen());
    EXPECT_FALSE(door.playerInRange);
}

TEST_F(StreetScene, ThePorchCreaksOnceAndTheVaseShattersWhenDropped) {
    // The creak's trigger switches its collider off when it fires, so a disabled collider shows
    // that it has been spent.
    hw::Collider& creak = *Object("Objects/PorchCreak").GetComponent<hw::Collider>();
    PlayerTo(0, 4.4f);
    EXPECT_FALSE(creak.enabled());

    // The Ref turns false once the vase is destroyed, where a plain reference would dangle. Raised
    // to y = 4, the vase falls, breaks and leaves VaseShards in its place.
    hw::Ref<hw::GameObject> vase = Object("Objects/Vase");
    vase->transform().SetPosition({1.5f, 4, 5.5f});  // above its table
    world.Steps(90);
    EXPECT_FALSE(vase);
    EXPECT_NE(world.Find("VaseShards"), nullptr);
}

}  // namespace
}  // namespace ward
