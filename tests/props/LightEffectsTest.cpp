/*
 * Drives the blinking lights and the pulsing ring frame by frame and checks the intensities,
 * scales and colours they leave behind. The blink tests gather the distinct intensities seen over
 * a run of frames: many values mean flicker, a single one means a steady light. The trigger tests
 * build worlds of their own, because the position of a named figure decides the outcome. The ring
 * tests compare measured pulse times and sizes with values worked out from the frame length, so
 * they rely on steps of 1/60 s.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/render/Light.h"
#include "platform/render/SpriteRenderer.h"
#include "props/Circles.h"
#include "props/LightsFixture.h"
#include "props/QT_LightBlink.h"
#include "props/QT_LightBlinkTrigger.h"

namespace ward {
namespace {

using test::LightsFixture;

// Reads the light after each step, so a value that lasts several frames counts once. The set is
// sorted, which lets callers take its first and last elements as the lowest and highest intensity.
template <class B>
std::set<float> IntensitiesOver(LightsFixture& f, B& b, int frames) {
    std::set<float> seen;
    for (int i = 0; i < frames; ++i) {
        f.world.Step();
        seen.insert(LightsFixture::LightOf(b).intensity);
    }
    return seen;
}

TEST_F(LightsFixture, LightBlinkJumpsToRandomIntensitiesAfterItsPauses) {
    auto& fast = Make<QT_LightBlink>();
    const std::set<float> seen = IntensitiesOver(*this, fast, 60);
    EXPECT_GT(seen.size(), 55u);  // nearly every frame
    EXPECT_GE(*seen.begin(), 0.0f);
    EXPECT_LE(*seen.rbegin(), 4.0f);

    // 60 frames last 1 s, and a fixed pause of 0.25 s fits into it four times. The bounds of 4 to
    // 6 values leave room for the starting intensity and for a jump at the edge of the run.
    auto& slow = Make<QT_LightBlink>([](QT_LightBlink& b) {
        b.MinTime = b.MaxTime = 0.25f, b.MinIntensity = 1, b.MaxIntensity = 2;
    });
    const std::set<float> fewer = IntensitiesOver(*this, slow, 60);
    EXPECT_GE(fewer.size(), 4u);
    EXPECT_LE(fewer.size(), 6u);
    EXPECT_GE(*fewer.begin(), 1.0f);

    auto& off = Make<QT_LightBlink>([](QT_LightBlink& b) { b.BlinkOn = false; });
    LightOf(off).intensity = 2.5f;
    // Comparing the whole set means that even one frame with another intensity fails the test.
    EXPECT_EQ(IntensitiesOver(*this, off, 30), (std::set<float>{2.5f}));
}

// The rows probe both limits of the drop and the reach. At (-9.8, 3, 0) the figure is 2 m below
// and about 10 m away, which flickers; a drop of 0 or of exactly 3 m stays steady, as does a
// distance of about 20 m.
TEST(LightBlinkTriggerTest, FlickersOnlyWhileTheFigureStandsBelowTheLight) {
    struct Case {
        const char* name;
        hw::Vector3 figure;  // the light hangs at (0, 5, 0)
        bool active = true;
        bool flickers = false;
    };
    const Case cases[] = {
        {"2 m below, 10 m away", {-9.8f, 3, 0}, true, true},
        {"just below", {0, 4.9f, 0}, true, true},
        {"3.5 m below", {0, 1.5f, 0}, true, false},
        {"exactly 3 m below", {0, 2, 0}, true, false},
        {"level with the light", {3, 5, 0}, true, false},
        {"above the light", {0, 6, 0}, true, false},
        {"20 m away", {-19.95f, 3, 0}, true, false},
        {"inactive", {0, 3, 0}, false, false},
    };
    for (const Case& c : cases) {
        hw::World world(test::SeededOptions());
        hw::GameObject& figure = world.CreateGameObject("SceneObjectHatman");
        figure.transform().SetPosition(c.figure);
        hw::GameObject& lamp = world.CreateGameObject("Lamp");
        lamp.transform().SetPosition({0, 5, 0});
        auto& light = lamp.AddComponent<hw::Light>();
        light.intensity = 2.5f;
        lamp.AddComponent<QT_LightBlinkTrigger>();
        light.intensity = 0.5f;  // the intensity at creation is the steady one
        // The figure is still active in this first frame, so the last case covers one that is
        // switched off after the lamp has started. Collecting begins only afterwards.
        world.Step();
        if (!c.active) figure.SetActive(false);
        std::set<float> seen;
        for (int i = 0; i < 60; ++i) {
            world.Step();
            seen.insert(light.intensity);
        }
        if (c.flickers) {
            EXPECT_GT(seen.size(), 50u) << c.name;
        } else {
            EXPECT_EQ(seen, (std::set<float>{2.5f})) << c.name;
        }
    }
}

TEST(LightBlinkTriggerTest, SteadyWithoutTheFigureAndFlickersOnceItWalksIn) {
    hw::World world(test::SeededOptions());
    hw::GameObject& lamp = world.CreateGameObject("Lamp");
    lamp.transform().SetPosition({0, 5, 0});
    auto& light = lamp.AddComponent<hw::Light>();
    light.intensity = 3;
    auto& blink = lamp.AddComponent<QT_LightBlinkTrigger>();
    world.Steps(10);
    EXPECT_EQ(light.intensity, 3.0f);  // nobody named so in the scene

    hw::World haunted(test::SeededOptions());
    hw::GameObject& figure = haunted.CreateGameObject("SceneObjectHatman");
    figure.transform().SetPosition({30, 3, 0});
    hw::GameObject& lamp2 = haunted.CreateGameObject("Lamp");
    lamp2.transform().SetPosition({0, 5, 0});
    auto& light2 = lamp2.AddComponent<hw::Light>();
    // Nothing sets light2's intensity, so the 1.0 expected below is the value a new light starts
    // with.
    auto& blink2 = lamp2.AddComponent<QT_LightBlinkTrigger>();
    haunted.Steps(10);
    EXPECT_FALSE(blink2.FigureBelow());
    EXPECT_EQ(light2.intensity, 1.0f);
    // Now 1.5 m below the lamp and about 5.2 m away, where before it was 30 m to the side.
    figure.transform().SetPosition({5, 3.5f, 0});
    haunted.Steps(10);
    EXPECT_TRUE(blink2.FigureBelow());
    EXPECT_FALSE(blink.FigureBelow());
}

struct CirclesTest : LightsFixture {
    // Scale and colour are set before Circles is added, and the tests expect the ring to come back
    // to exactly these values. The timings follow before the first frame.
    Circles& MakeRing(float latency, float timer) {
        hw::GameObject& go = world.CreateGameObject("Ring");
        go.transform().SetLocalScale({2, 2, 2});
        go.AddComponent<hw::SpriteRenderer>().color = {0.2f, 0.6f, 1, 0.8f};
        auto& c = go.AddComponent<Circles>();
        c.Latency = latency;
        c.Timer = timer;
        return c;
    }
};

TEST_F(CirclesTest, PulsesFirstAfterItsLatencyThenEveryTimerSecondsGrowingAndFading) {
    Circles& ring = MakeRing(2, 5);
    hw::SpriteRenderer& sprite = *ring.GetComponent<hw::SpriteRenderer>();
    RunUntil(1.95);
    EXPECT_FALSE(ring.isActive());
    EXPECT_EQ(sprite.color.a, 0.0f);
    EXPECT_EQ(ring.transform().localScale(), (hw::Vector3{2, 2, 2}));

    // A pulse shows as the first active frame or as a drop in scale, since the ring otherwise only
    // grows. With latency 2 and period 5 the pulses fall at 2, 7, 12 and 17 s, four before the
    // loop ends.
    std::vector<double> pulses;
    float lastScale = ring.transform().localScale().x;
    while (world.time().time() < 17.5) {
        world.Step();
        const float scale = ring.transform().localScale().x;
        if (ring.isActive() && (pulses.empty() || scale < lastScale))
            pulses.push_back(world.time().time());
        lastScale = scale;
        EXPECT_LE(scale, 7.0f);
    }
    ASSERT_EQ(pulses.size(), 4u);
    for (size_t i = 0; i < pulses.size(); ++i)
        EXPECT_NEAR(pulses[i], 2.0 + 5.0 * i, 1.0 / 60 + 1e-6);
    // 0.5 s into the last pulse (at 17 s): grown and fading towards its target.
    const float step = 1.0f / 60 * 0.8f;
    // Each frame closes step = 1/75 of the remaining gap to the target. After 30 frames about 0.67
    // of the gap is left, so the scale is near 2 + 5 * 0.33 = 3.66 and the alpha near 0.8 * 0.67 =
    // 0.53.
    const float expectedGrowth = 5 * (1 - std::pow(1 - step, 30));
    EXPECT_NEAR(ring.transform().localScale().x, 2 + expectedGrowth, 0.05f);
    EXPECT_NEAR(sprite.color.a, 0.8f * std::pow(1 - step, 30), 0.01f);
    EXPECT_EQ(sprite.color.b, 1.0f);
}

TEST_F(CirclesTest, ResetCircleShowsTheRingAtOnceAtItsOwnSizeAndColour) {
    // A latency of 100 s keeps the ring's own first pulse out of the way, so only the explicit
    // reset can show it.
    Circles& ring = MakeRing(100, 5);
    world.Steps(30);
    EXPECT_FALSE(ring.isActive());
    // A size set from outside must not survive the reset, which goes back to the original 2.
    ring.transform().SetLocalScale({9, 9, 9});
    ring.ResetCircle();
    EXPECT_TRUE(ring.isActive());
    EXPECT_EQ(ring.transform().localScale(), (hw::Vector3{2, 2, 2}));
    EXPECT_EQ(ring.GetComponent<hw::SpriteRenderer>()->color, (hw::Color{0.2f, 0.6f, 1, 0.8f}));
}

TEST_F(CirclesTest, WithoutAPeriodItPulsesOnce) {
    Circles& ring = MakeRing(0.5f, 0);
    int resets = 0;
    float last = 0;
    for (int i = 0; i < 240; ++i) {
        world.Step();
        const float scale = ring.transform().localScale().x;
        // Adds 1 whenever the scale shrinks, the mark of a restart. Starting last at 0 keeps the
        // first frame from counting.
        resets += scale < last;
        last = scale;
    }
    EXPECT_TRUE(ring.isActive());
    EXPECT_EQ(resets, 0);
    EXPECT_GT(last, 4.0f);
}

}  // namespace
}  // namespace ward
