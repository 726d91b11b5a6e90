/*
 * Exercises a wall switch that controls a lamp's light, the glow of its shade and the room's
 * reflection probe. LampRoom builds a room that passes the switch's set-up, and Make wires a
 * switch into it and runs the first frame. The tests then check the values derived from glow
 * strength and lamp kind, a full off and on cycle with its delayed second probe capture, and what
 * happens when the wiring is spoiled before that first frame.
 */
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/RenderModule.h"
#include "props/PropsFixture.h"
#include "props/SwitchLight.h"

namespace ward {
namespace {

// A lamp (shade and bulb), the room's probe and the wall switch.
struct LampRoom {
    // Members are initialised in the order written here: the world has to come first, and the lamp
    // before the bulb that hangs under it.
    hw::World world{test::SeededOptions()};
    hw::GameObject& lamp = world.CreateGameObject("Lamp");
    hw::GameObject& bulb = world.CreateGameObject("Bulb", &lamp.transform());
    hw::Light& light = bulb.AddComponent<hw::Light>();
    hw::MeshRenderer& shade = lamp.AddComponent<hw::MeshRenderer>();
    hw::ReflectionProbe& probe =
        world.CreateGameObject("Probe").AddComponent<hw::ReflectionProbe>();
    hw::GameObject& wall = world.CreateGameObject("Switch");
    std::shared_ptr<hw::AudioClip> on = test::Clip("on"), off = test::Clip("off");

    LampRoom() {
        // A probe that is not realtime makes the switch log a message and remove itself, so the
        // room needs this before any switch starts.
        probe.realtime = true;
        wall.transform().SetPosition({2, 1.2f, 0});
    }
    // The references are filled in between adding the component and the first step, because the
    // set-up checks run in that step. Called without an argument, it gives a glow strength of 6.
    SwitchLight& Make(float giStrength = 6) {
        auto& s = wall.AddComponent<SwitchLight>();
        s.lamp = lamp;
        s.roomReflectionProbe = probe;
        s.lightOn = on;
        s.lightOff = off;
        s.GI_Strength = giStrength;
        world.Step();
        return s;
    }
    hw::RenderModule& render() { return world.Module<hw::RenderModule>(); }
};

struct SwitchLightTest : LampRoom, ::testing::Test {};

TEST_F(SwitchLightTest, OnIntensityFollowsTheGlowStrength) {
    // The intensity goes up in steps, not smoothly. The pairs test where it changes: 2 still gives
    // 0.4 while 2.5 gives 1, 4 gives 1 while 4.5 gives 1.5, and 6 gives 1.5 while 7 gives 1.7.
    const std::pair<float, float> cases[] = {{1, 0.4f},    {2, 0.4f}, {2.5f, 1}, {4, 1},
                                             {4.5f, 1.5f}, {6, 1.5f}, {7, 1.7f}, {10, 1.7f}};
    SwitchLight& s = Make();
    for (auto [strength, intensity] : cases) {
        s.GI_Strength = strength;
        EXPECT_EQ(s.lightIntensity(), intensity) << strength;
    }
}

TEST_F(SwitchLightTest, RangeByLampKind) {
    SwitchLight& s = Make();
    // Only the first entry names std::pair; the element type of the whole list is deduced from it.
    for (auto [kind, range] : {std::pair{typeOfLight::CeilingLamp, 8.0f},
                               {typeOfLight::TableLamp, 5.0f},
                               {typeOfLight::Fluorescent, 3.0f}}) {
        s.lightType = kind;
        EXPECT_EQ(s.range(), range);
    }
    // A value outside the enum must not crash: the range falls back to 0 and a message is logged.
    s.lightType = static_cast<typeOfLight>(7);
    EXPECT_EQ(s.range(), 0.0f);
    EXPECT_TRUE(world.log().Contains("Not implemented enum value"));
}

TEST_F(SwitchLightTest, SwitchingTogglesLightGlowAndRoomLightingAndRendersTheProbeTwice) {
    SwitchLight& s = Make(4.5f);
    ASSERT_TRUE(s.isOn);
    // Set-up may already have updated the environment, so later counts are compared with this
    // baseline.
    const int updates = render().environmentUpdates();

    s.SwitchThisLight();
    EXPECT_FALSE(s.isOn);
    EXPECT_FALSE(light.enabled());
    // Switched off, the shade keeps a tiny glow strength of 0.00001 instead of zero. The expected
    // colour goes through the same conversion, which allows an exact comparison.
    const hw::Color dark = hw::Color::white() * hw::Mathf::LinearToGammaSpace(0.00001f);
    EXPECT_EQ(shade.material().GetColor(hw::Material::kEmissionColor), dark);
    EXPECT_EQ(shade.giEmissive(), dark);
    EXPECT_EQ(render().environmentUpdates(), updates + 1);
    // One capture is requested at once and another half a second later. After 29 frames (0.483 s)
    // the count is still 1; three more frames (0.533 s) bring it to 2.
    EXPECT_EQ(probe.renderRequests(), 1);
    ASSERT_EQ(test::PlayedAtPoint(world, off).size(), 1u);
    // The click sounds at the wall switch, not at the lamp.
    EXPECT_EQ(test::PlayedAtPoint(world, off)[0]->transform().position(),
              (hw::Vector3{2, 1.2f, 0}));
    world.Steps(29);  // 0.48 s: the second capture is still to come
    EXPECT_EQ(probe.renderRequests(), 1);
    world.Steps(3);
    EXPECT_EQ(probe.renderRequests(), 2);

    // Spoiled on purpose: switching on has to write the intensity for strength 4.5, which is 1.5,
    // and not merely enable the light again.
    light.intensity = 0.1f;
    s.SwitchThisLight();
    EXPECT_TRUE(s.isOn);
    EXPECT_TRUE(light.enabled());
    EXPECT_EQ(light.intensity, 1.5f);
    const hw::Color lit = hw::Color::white() * hw::Mathf::LinearToGammaSpace(4.5f);
    EXPECT_GT(lit.r, 1.5f);  // brighter than white: it glows into the room
    EXPECT_EQ(shade.emission(), lit);
    EXPECT_EQ(shade.giEmissive(), lit);
    EXPECT_EQ(render().environmentUpdates(), updates + 2);
    EXPECT_EQ(test::PlayedAtPoint(world, on).size(), 1u);
    world.Steps(32);
    // Two captures per switching, so four after switching off and on again.
    EXPECT_EQ(probe.renderRequests(), 4);
}

TEST_F(SwitchLightTest, SetUpProblemsAreLoggedAndRemoveOnlyTheSwitch) {
    struct Case {
        const char* name;
        // Gets both the room and the switch, since a case may break either the wiring or the
        // object it points to.
        std::function<void(LampRoom&, SwitchLight&)> spoil;
        const char* message;
    };
    const char* noLight =
        "No light component found nested for this house lamp. Continuing without this "
        "lightswitch..";
    const Case cases[] = {
        {"no lamp", [](auto&, SwitchLight& s) { s.lamp = nullptr; }, noLight},
        {"lamp without a light",
         [](LampRoom& t, SwitchLight& s) { s.lamp = t.world.CreateGameObject("Bare"); }, noLight},
        {"baked light", [](LampRoom& t, auto&) { t.light.baked = true; },
         "This light has already been baked into lightmap. Realtime light switching won't work "
         "on this instance. If this is intentional, ignore this message"},
        {"no probe", [](auto&, SwitchLight& s) { s.roomReflectionProbe = nullptr; },
         "No reflection probe has been assigned for this lightswitch! This lightswitch won't "
         "function.."},
        {"baked probe", [](LampRoom& t, auto&) { t.probe.realtime = false; },
         "This reflection probe is set to baked and lightswitch won't work in this room. If this "
         "is intentional (for example a baked scene), ignore this message, everything is good!"},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh room, because the faulty switch is gone after the step. The
        // wiring starts out valid, so the spoiled part alone explains the message.
        LampRoom t;
        auto& s = t.wall.AddComponent<SwitchLight>();
        s.lamp = t.lamp;
        s.roomReflectionProbe = t.probe;
        c.spoil(t, s);
        t.world.Step();
        EXPECT_TRUE(t.world.log().Contains(c.message)) << c.name;
        EXPECT_EQ(t.wall.GetComponent<SwitchLight>(), nullptr) << c.name;
        // Only the component goes; the wall object stays active in the scene.
        EXPECT_TRUE(t.wall.activeSelf()) << c.name;
    }
}

}  // namespace
}  // namespace ward
