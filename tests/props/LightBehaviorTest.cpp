/*
 * Checks light behaviours that scale, recolour or move a light over time. LightsFixture supplies
 * the world, builds a behaviour on a lit object and reads back its factor, the share of the
 * original colour that the light shows. Behaviours with a fixed curve are sampled at chosen times
 * through one parameterised test. Those that draw random numbers run for many frames, and the
 * checks then look at bounds, rates and the set of values seen. Clocks advance in frames of 1/60
 * s, so time limits leave about a frame of slack.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Mathf.h"
#include "props/Blink.h"
#include "props/BlinkBehavior.h"
#include "props/CalmEmergency.h"
#include "props/Candle.h"
#include "props/DualColor.h"
#include "props/DualColorSimple.h"
#include "props/Fire.h"
#include "props/FireBehavior.h"
#include "props/Flicker.h"
#include "props/FlickerBehavior.h"
#include "props/HorrorFlicker.h"
#include "props/IntenseEmergency.h"
#include "props/LightsFixture.h"
#include "props/MoveBetween.h"
#include "props/MoveOneWay.h"
#include "props/PoliceBehavior.h"
#include "props/Thunder.h"
#include "props/ThunderWindow.h"
#include "props/Torch.h"
#include "props/VolatileFire.h"
#include "support/CaseName.h"

namespace ward {
namespace {

using test::LightsFixture;

// The flame wave sin(8πt − 1.5) is at its top here (and every 0.25 s after).
constexpr double kWaveTop = (hw::Mathf::PI / 2 + 1.5) / (8 * hw::Mathf::PI);

struct Sample {
    double t;
    float factor;
};

// One behaviour and the factors expected from it. The same object lives through all samples of a
// case, so spell timers carry over from one sample to the next.
struct WaveCase {
    const char* name;
    std::function<LightBehavior&(LightsFixture&)> make;
    std::vector<Sample> samples;  // ascending times
};

class Waves : public LightsFixture, public ::testing::WithParamInterface<WaveCase> {};

// ChangeValue is called again at an unchanged time and must agree with the factor already applied
// to the light, so the extra call must not disturb the result.
TEST_P(Waves, FactorAtChosenTimes) {
    LightBehavior& b = GetParam().make(*this);
    for (const Sample& s : GetParam().samples) {
        JumpTo(s.t);
        EXPECT_NEAR(Factor(b), s.factor, 2e-4) << "t = " << s.t;
        EXPECT_NEAR(b.ChangeValue(), s.factor, 2e-4) << "t = " << s.t;
    }
}

// Returns a maker that runs later, inside the test, so configure is captured by value; a reference
// would dangle once Plain has returned. The explicit return type matters as well: a deduced one
// would drop the reference and try to return a copy of the behaviour.
template <class B>
std::function<LightBehavior&(LightsFixture&)> Plain(std::function<void(B&)> configure = {}) {
    return [configure](LightsFixture& f) -> LightBehavior& { return f.Make<B>(configure); };
}

// Candle's samples fit 0.96 − 0.04·sin(πt) and Torch's 0.95 − 0.05·sin(8πt). In the Fire and
// VolatileFire cases the samples lie a whole number of 0.25 s waves after the first top, so the
// sine is 1 throughout and the factor tells the spells apart by depth alone: for Fire 0.94 is calm
// and 0.86 intense. The second FireBehavior sample is half a wave later, where the sine is −1 and
// 0.9 + 0.1 gives 1.0.
INSTANTIATE_TEST_SUITE_P(
    Deterministic, Waves,
    ::testing::Values(
        WaveCase{"Candle", Plain<Candle>(), {{0, 0.96f}, {0.5, 0.92f}, {1, 0.96f}, {1.5, 1.0f}}},
        WaveCase{"Torch", Plain<Torch>(), {{1.0 / 16, 0.90f}, {0.125, 0.95f}, {3.0 / 16, 1.0f}}},
        WaveCase{"CalmEmergency",
                 Plain<CalmEmergency>(),
                 {{2.5, 0.4f}, {3.0, 0.7f}, {3.25, 0.7f - 0.3f * std::sqrt(0.5f)}}},
        // Dark at the middle of every second, full at its start.
        WaveCase{"IntenseEmergency",
                 Plain<IntenseEmergency>(),
                 {{1.5, 0.0f}, {2.0, 1.0f}, {2.25, 1 - std::sqrt(0.5f)}, {7.5, 0.0f}}},
        // Calm for 5 s, intense for 3 s (the frame that ends the spell still intense), calm.
        WaveCase{"Fire",
                 Plain<Fire>(),
                 {{kWaveTop, 0.94f},
                  {5 + kWaveTop, 0.86f},
                  {8 + kWaveTop, 0.86f},
                  {8.25 + kWaveTop, 0.94f},
                  {13.25 + kWaveTop, 0.86f}}},
        WaveCase{"VolatileFire", Plain<VolatileFire>(), {{kWaveTop, 0.90f}, {5 + kWaveTop, 0.84f}}},
        // Spells of zero or less last a second.
        WaveCase{"FireShortSpells",
                 Plain<Fire>([](Fire& f) { f.calmTime = 0, f.intenseTime = -2; }),
                 {{kWaveTop, 0.94f},
                  {1 + kWaveTop, 0.86f},
                  {2 + kWaveTop, 0.86f},
                  {2.25 + kWaveTop, 0.94f}}},
        // With the pace clamped to 1 and the depth to 0.1: 0.9 − 0.1 at the wave's top.
        WaveCase{
            "FireBehavior",
            Plain<FireBehavior>([](FireBehavior& f) { f.frequency = 3, f.fireIntensity = 0.5f; }),
            {{kWaveTop, 0.8f}, {0.125 + kWaveTop, 1.0f}}},
        WaveCase{"Blink",
                 Plain<Blink>([](Blink& b) { b.minimumValue = 0.3f; }),
                 {{0.5, 1.0f}, {1.5, 0.3f}, {2.5, 1.0f}}},
        WaveCase{"BlinkStartingDim",
                 Plain<Blink>([](Blink& b) { b.minimumValue = 0.3f, b.startBright = false; }),
                 {{0.5, 0.3f}, {1.5, 1.0f}, {2.5, 0.3f}}}),
    hw::test::CaseName());

TEST_F(LightsFixture, FactorsMultiplyEveryChannelOfTheColourAtCreation) {
    auto& candle = Make<Candle>({}, {0.5f, 0.25f, 1, 0.8f});
    LightOf(candle).color = {1, 1, 1, 1};  // later edits do not change the base
    // At 0.5 s the candle's factor is 0.92, so the channels become 0.5 · 0.92 = 0.46, 0.25 · 0.92
    // = 0.23, 0.92 and 0.8 · 0.92 = 0.736. Alpha is scaled like the rest.
    JumpTo(0.5);
    EXPECT_EQ(candle.OriginalColor(), (hw::Color{0.5f, 0.25f, 1, 0.8f}));
    const hw::Color c = LightOf(candle).color;
    EXPECT_NEAR(c.r, 0.46f, 1e-5);
    EXPECT_NEAR(c.g, 0.23f, 1e-5);
    EXPECT_NEAR(c.b, 0.92f, 1e-5);
    EXPECT_NEAR(c.a, 0.736f, 1e-5);
}

TEST_F(LightsFixture, WithoutALightAMemberSaysSoAndChangesNothing) {
    hw::GameObject& go = world.CreateGameObject("Bare");
    auto& torch = go.AddComponent<Torch>();
    go.AddComponent<MoveOneWay>();
    world.Steps(10);
    // Two messages after ten frames: neither component repeats its complaint frame by frame.
    EXPECT_EQ(world.log().Count("ERROR:"), 2u);
    EXPECT_EQ(torch.ThisLight(), nullptr);
    EXPECT_TRUE(world.log().Contains("ERROR: targetLocation was null, MoveOneWay"));
}

TEST_F(LightsFixture, ThunderIsDarkUntilItsTimeFlashesForAFewTenthsThenPlaysItsClip) {
    // The clip holds 800 samples at 8000 Hz, so it lasts 0.1 s and one started at 12.4 s is still
    // running at 12.45.
    auto& thunder = Make<Thunder>([](Thunder& t) {
        t.sound =
            std::make_shared<hw::AudioClip>("thunder", 8000, 1, std::vector<float>(800, 0.1f));
    });
    world.Step();
    auto* source = thunder.GetComponent<hw::AudioSource>();
    ASSERT_NE(source, nullptr);  // added for the clip
    float brightest = 0;
    // The limit lies between frame 718 (11.967 s) and frame 719 (11.983 s), so the loop stops on
    // 719 even if the clock carries a small rounding error.
    while (world.time().time() < 11.97) {  // the last frame before 12 s
        world.Step();
        brightest = std::max(brightest, std::fabs(Factor(thunder)));
    }
    EXPECT_EQ(brightest, 0.0f);
    // The flash covers at most 24 frames, and the factor may be negative or pass near zero, so its
    // size is compared and more than 10 lit frames are enough.
    int lit = 0;
    while (world.time().time() < 12.37) {  // the last frame before 12.4 s
        world.Step();
        if (std::fabs(Factor(thunder)) > 0.01f) ++lit;
        EXPECT_LE(std::fabs(Factor(thunder)), 1.0f);
    }
    EXPECT_GT(lit, 10);
    // Still inside the flash: the clip must wait until the flash is over.
    EXPECT_TRUE(source->oneShots().empty());
    RunUntil(12.45);
    EXPECT_EQ(source->oneShots().size(), 1u);
    // Dark again for 12 s from the end of the flash.
    brightest = 0;
    while (world.time().time() < 24.35) {
        world.Step();
        brightest = std::max(brightest, std::fabs(Factor(thunder)));
    }
    EXPECT_EQ(brightest, 0.0f);
    // The flash ended at about 12.4 s, so the next one is due at about 24.4 s and 24.6 s falls
    // inside it.
    RunUntil(24.6);
    EXPECT_GT(std::fabs(Factor(thunder)) + std::fabs(thunder.ChangeValue()), 0.0f);
}

// Splits 40 s of frames into flashes and finds the pulse rate of each by elimination. A flash
// starts with 3, 6 and 9 as candidates, and a frame strikes out those whose sin(πnt) misses the
// factor by more than 1e-4. One candidate must survive per flash, and over the whole run all three
// must turn up.
TEST_F(LightsFixture, ThunderWindowPulsesOneToThreeTimesTheAmplitudeDuringEachFlash) {
    auto& window = Make<ThunderWindow>([](ThunderWindow& t) { t.timeBetween = 2; });
    struct Flash {
        double start = 0, end = 0;
        std::set<int> rates;  // the pulse rates n of 3, 6, 9 that fit every frame
    };
    std::vector<Flash> flashes;
    bool dark = true;
    while (world.time().time() < 40) {
        world.Step();
        const double now = world.time().time();
        const float t = window.TimePassed(), f = Factor(window);
        if (f == 0.0f) {  // only the dark spells are exactly dark
            dark = true;
            continue;
        }
        // The first lit frame after darkness opens a flash; start and end both begin at that
        // frame, and end moves on with later lit frames.
        if (dark) flashes.push_back({now, now, {3, 6, 9}});
        dark = false;
        Flash& flash = flashes.back();
        flash.end = now;
        std::erase_if(flash.rates, [&](int n) {
            return std::fabs(std::sin(hw::Mathf::PI * static_cast<float>(n) * t) - f) > 1e-4f;
        });
    }
    // Start and end are known to the nearest frame, so the limits on length and gap get one frame
    // of slack, with 1e-6 for rounding.
    const double frame = 1.0 / 60 + 1e-6;
    // Must stop the test on failure, because front() on an empty vector is undefined. With 2 s of
    // darkness and up to 0.4 s of flash, about 16 flashes fit into 40 s.
    ASSERT_GT(flashes.size(), 12u);
    EXPECT_GE(flashes.front().start, 2 - frame);
    for (size_t i = 0; i < flashes.size(); ++i) {
        EXPECT_LE(flashes[i].end - flashes[i].start, 0.4 + frame) << "flash " << i;
        if (i > 0) {
            EXPECT_GE(flashes[i].start - flashes[i - 1].end, 2 - frame) << "flash " << i;
        }
    }
    ASSERT_GT(flashes.size(), 12u);
    std::set<int> seen;
    for (const Flash& flash : flashes) {
        // Also guards the dereference of begin() below, which needs a non-empty set.
        ASSERT_EQ(flash.rates.size(), 1u) << "flash at " << flash.start;
        seen.insert(*flash.rates.begin());
    }
    EXPECT_EQ(seen, (std::set<int>{3, 6, 9}));
}

struct BlinkCase {
    const char* name;
    BlinkBehavior::BlinkType type;
    bool startBright;
    std::vector<std::pair<double, hw::Color>> expected;
};

TEST_F(LightsFixture, BlinkBehaviorAlternatesEveryFrequencySeconds) {
    // The dim colour is red times the minimum of 0.25, alpha included. A colour change goes to
    // cyan at full strength, without that minimum.
    const hw::Color red{1, 0, 0, 1}, dim{0.25f, 0, 0, 0.25f}, cyan{0, 1, 1, 1};
    const BlinkCase cases[] = {
        {"on-off", BlinkBehavior::BlinkType::OnOff, true, {{0.5, red}, {1.5, dim}, {2.5, red}}},
        {"on-off from dim",
         BlinkBehavior::BlinkType::OnOff,
         false,
         {{0.5, dim}, {1.5, red}, {2.5, dim}}},
        {"colour change",
         BlinkBehavior::BlinkType::ColorChange,
         true,
         {{0.5, red}, {1.5, cyan}, {2.5, red}, {3.5, cyan}}},
    };
    for (const BlinkCase& c : cases) {
        // A world of its own starts the clock at zero for each case, which the sample times rely
        // on.
        hw::World w(test::SeededOptions());
        hw::GameObject& go = w.CreateGameObject("Lamp");
        go.AddComponent<hw::Light>().color = red;
        auto& blink = go.AddComponent<BlinkBehavior>();
        blink.currentType = c.type;
        blink.startBright = c.startBright;
        blink.minimumValue = 0.25f;
        blink.secondColor = cyan;
        for (auto [t, colour] : c.expected) {
            while (w.time().time() < t) w.Step();
            EXPECT_EQ(go.GetComponent<hw::Light>()->color, colour) << c.name << " at " << t;
        }
    }
}

TEST_F(LightsFixture, BlinkBehaviorKeepsItsFrequencyWithinAHundredSeconds) {
    auto& blink = Make<BlinkBehavior>([](BlinkBehavior& b) { b.frequency = 250; });
    world.Step();
    // The clamped value is written back to the field during a step, so a setting changed while
    // running is corrected on the next frame too.
    EXPECT_EQ(blink.frequency, 100.0f);
    blink.frequency = -3;
    world.Step();
    EXPECT_EQ(blink.frequency, 0.0f);
}

TEST_F(LightsFixture, DualColorsBlendOverSixtyFramesEitherBackOrFromTheStart) {
    const hw::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, half{0.5f, 0.5f, 0, 1};
    auto& both = Make<DualColor>({}, red);
    auto& simple = Make<DualColorSimple>({}, red);
    struct Frame {
        int frame;
        hw::Color dual, simple;
    };
    // One blend takes 60 frames. At frame 61 DualColor has just turned back and is still almost
    // green, while DualColorSimple has jumped to red and started again. One frame changes a
    // channel by 1/60, about 0.017, which the tolerance of 0.02 covers.
    const Frame frames[] = {
        {30, half, half}, {59, green, green}, {61, green, red}, {90, half, half}, {121, red, red}};
    int done = 0;
    for (const Frame& f : frames) {
        // Frame numbers count from the start, so just the difference from the last check is
        // stepped.
        world.Steps(f.frame - done);
        done = f.frame;
        for (auto [b, want] :
             {std::pair<LightBehavior*, hw::Color>{&both, f.dual}, {&simple, f.simple}}) {
            const hw::Color got = LightOf(*b).color;
            EXPECT_NEAR(got.r, want.r, 0.02f) << "frame " << f.frame;
            EXPECT_NEAR(got.g, want.g, 0.02f) << "frame " << f.frame;
        }
    }
    EXPECT_FLOAT_EQ(both.ChangeInTimer(), 1.0f / 60);
}

TEST_F(LightsFixture, MoversTravelToTheTargetAndBackOrJumpBack) {
    hw::GameObject& target = world.CreateGameObject("Target");
    target.transform().SetPosition({6, 2, 0});
    // A generic lambda, because the two movers are different types that share the field name
    // targetLocation.
    auto configure = [&](auto& m) { m.targetLocation = target; };
    auto& between = Make<MoveBetween>(configure);
    auto& oneWay = Make<MoveOneWay>(configure);
    struct Frame {
        int frame;
        float between, oneWay;  // x along the way
    };
    // The way to x = 6 takes 60 frames, or 0.1 a frame, and the tolerance of 0.12 allows for one
    // frame. At frame 61 MoveBetween is on its way back from 6, while MoveOneWay has restarted
    // from 0. As the target is (6, 2), y is a third of x all along.
    const Frame frames[] = {
        {30, 3, 3}, {59, 5.9f, 5.9f}, {61, 6, 0.1f}, {90, 3, 3}, {121, 0, 0.1f}};
    int done = 0;
    for (const Frame& f : frames) {
        world.Steps(f.frame - done);
        done = f.frame;
        EXPECT_NEAR(between.transform().position().x, f.between, 0.12f) << "frame " << f.frame;
        EXPECT_NEAR(oneWay.transform().position().x, f.oneWay, 0.12f) << "frame " << f.frame;
        EXPECT_NEAR(between.transform().position().y, f.between / 3, 0.05f) << "frame " << f.frame;
    }
    EXPECT_EQ(between.SecondPosition(), (hw::Vector3{6, 2, 0}));
    EXPECT_EQ(oneWay.OriginalPosition(), (hw::Vector3{0, 0, 0}));
}

TEST_F(LightsFixture, MoverWithoutTargetHeadsForTheOriginAndSaysSo) {
    auto& mover = Make<MoveBetween>();
    // Set after creation but before the first step, and still used as the start: halfway from 4 to
    // the origin after 30 of 60 frames is 2.
    mover.transform().SetPosition({4, 0, 0});
    world.Steps(30);
    EXPECT_TRUE(world.log().Contains("ERROR: targetLocation was null, MoveBetween"));
    EXPECT_NEAR(mover.transform().position().x, 2, 0.1f);
}

TEST_F(LightsFixture, NegativeSecondsBetweenSwapsEveryFrame) {
    const hw::Color red{1, 0, 0, 1}, green{0, 1, 0, 1};
    auto& dual = Make<DualColor>([](DualColor& d) { d.secondsBetween = -3; }, red);
    // The negative value becomes 0 in the first step. With no time to blend, the light shows one
    // of the two pure colours and changes to the other on the next frame.
    world.Step();
    EXPECT_EQ(dual.secondsBetween, 0.0f);
    const bool first = dual.MovingTowardsSecond();
    const hw::Color firstColour = LightOf(dual).color;
    world.Step();
    EXPECT_NE(dual.MovingTowardsSecond(), first);
    EXPECT_NE(LightOf(dual).color, firstColour);
    for (hw::Color c : {firstColour, LightOf(dual).color}) EXPECT_TRUE(c == red || c == green);
}

TEST_F(LightsFixture, PoliceLightSwapsColourAndPlaceEveryTimeBetween) {
    const hw::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    auto& police = Make<PoliceBehavior>({}, red);
    police.transform().SetLocalPosition({1, 2, 3});
    struct Check {
        double t;
        hw::Color colour;
        float x;
    };
    // The times lie between swaps: colour and place change together, x going from 1 to 2 and back
    // while z stays at 3.
    for (Check c :
         {Check{0.5, red, 1}, Check{0.8, blue, 2}, Check{1.45, red, 1}, Check{2.2, blue, 2}}) {
        RunUntil(c.t);
        EXPECT_EQ(LightOf(police).color, c.colour) << c.t;
        EXPECT_FLOAT_EQ(police.transform().localPosition().x, c.x) << c.t;
        EXPECT_FLOAT_EQ(police.transform().localPosition().z, 3) << c.t;
    }
}

TEST_F(LightsFixture, PoliceLightPulsesItsCurrentColourWhenBlinking) {
    const hw::Color red{1, 0, 0, 1};
    auto& police = Make<PoliceBehavior>([](PoliceBehavior& p) { p.blink = true; }, red);
    RunUntil(0.3);
    // The clock stops on a frame rather than exactly at 0.3 s, so the expected pulse is worked out
    // from the behaviour's own time.
    const float t = police.TimePassed();
    EXPECT_NEAR(LightOf(police).color.r, 0.7f - 0.3f * std::sin(t * 45), 1e-5);
    RunUntil(1.0);  // after the swap: the second colour pulses
    EXPECT_EQ(LightOf(police).color.r, 0.0f);
    // The pulse 0.7 − 0.3·sin(45t) stays between 0.4 and 1.0, so 0.39 is a floor that holds at any
    // phase.
    EXPECT_GT(LightOf(police).color.b, 0.39f);
}

TEST_F(LightsFixture, FireBehaviorClampsItsSettingsIntoTheirRanges) {
    auto& low = Make<FireBehavior>([](FireBehavior& f) {
        f.fireIntensity = -1, f.frequency = 0, f.windFrequency = 0, f.windStrength = 0,
        f.moveDistance = -4;
    });
    auto& high = Make<FireBehavior>([](FireBehavior& f) {
        f.fireIntensity = 3, f.frequency = 9, f.windFrequency = 1, f.windStrength = 5,
        f.moveDistance = 2;
    });
    world.Step();
    // The five wanted numbers follow the order of the checks below: intensity, frequency, wind
    // frequency, wind strength, distance. The low light shows the bottom of the ranges and the
    // high one the top; a frequency of 1 is already at its upper end.
    for (auto [f, want] :
         {std::pair<FireBehavior*, std::array<float, 5>>{&low, {0.01f, 0.01f, 0.01f, 1.01f, 0.01f}},
          {&high, {0.1f, 1, 0.1f, 2.3f, 0.25f}}}) {
        EXPECT_FLOAT_EQ(f->fireIntensity, want[0]);
        EXPECT_FLOAT_EQ(f->frequency, want[1]);
        EXPECT_FLOAT_EQ(f->windFrequency, want[2]);
        EXPECT_FLOAT_EQ(f->windStrength, want[3]);
        EXPECT_FLOAT_EQ(f->moveDistance, want[4]);
    }
}

TEST_F(LightsFixture, FireBehaviorDualModeAlternatesOnItsTimes) {
    auto& fire = Make<FireBehavior>([](FireBehavior& f) {
        f.dualMode = true, f.mode1Time = 1, f.mode2Time = 2;
        f.frequency = 1, f.fireIntensity = 0.1f, f.dualFrequency = 1, f.dualFireIntensity = 0.05f;
    });
    struct Check {
        double t;
        bool mode1;
    };
    // Mode 1 lasts 1 s and mode 2 lasts 2 s, so the mode changes at about 1, 3, 4, 6 and 7 s. The
    // samples keep clear of those moments, where a late frame could tip the result.
    for (Check c : {Check{0.5, true}, Check{1.5, false}, Check{2.9, false}, Check{3.5, true},
                    Check{4.5, false}, Check{6.5, true}}) {
        RunUntil(c.t);
        EXPECT_EQ(fire.inMode1(), c.mode1) << c.t;
    }
    // Mode 2 takes its own depth: at the wave's top 0.95 − 0.05.
    JumpTo(7 + kWaveTop);
    EXPECT_FALSE(fire.inMode1());
    // Mode 1, with its depth of 0.1, would give 0.8 here, so 0.9 shows that the second depth is in
    // use.
    EXPECT_NEAR(Factor(fire), 0.9f, 1e-3);
}

TEST_F(LightsFixture, FireBehaviorRandomDualSwitchesByItsChance) {
    for (float chance : {0.0f, 1.0f}) {
        hw::World w(test::SeededOptions());
        hw::GameObject& go = w.CreateGameObject("Fire");
        go.AddComponent<hw::Light>();
        auto& fire = go.AddComponent<FireBehavior>();
        fire.dualMode = fire.randomDual = true;
        fire.chanceOfSwitch = chance;
        fire.changeFrequency = 0.5f;
        int switches = 0;
        bool last = true;
        // With a draw every 0.5 s, ten fall within 5 s; the extra 0.1 s lets the tenth happen even
        // if it comes a few frames late. A chance of 1 switches at all ten, a chance of 0 at none.
        while (w.time().time() < 5.1) {
            w.Step();
            switches += fire.inMode1() != last;
            last = fire.inMode1();
        }
        EXPECT_EQ(switches, chance > 0 ? 10 : 0) << chance;
    }
}

TEST_F(LightsFixture, FireBehaviorWandersWithinItsDistanceAndGustsByItsChance) {
    auto& fire = Make<FireBehavior>([](FireBehavior& f) {
        f.moveAround = true, f.moveDistance = 0.2f;
        f.windSimulation = true, f.windFrequency = 0.1f, f.windStrength = 2.3f;
        f.frequency = 1, f.fireIntensity = 0.1f;
    });
    fire.transform().SetLocalPosition({1, 2, 3});
    int gusts = 0, moved = 0;
    const int frames = 1200;
    hw::Vector3 last = fire.transform().localPosition();
    for (int i = 0; i < frames; ++i) {
        world.Step();
        const hw::Vector3 p = fire.transform().localPosition();
        EXPECT_LE(std::fabs(p.x - 1), 0.2f);
        EXPECT_EQ(p.y, 2.0f);
        EXPECT_LE(std::fabs(p.z - 3), 0.2f);
        moved += !(p == last);
        last = p;
        const float wave = std::sin(fire.TimePassed() * 8 * hw::Mathf::PI - 1.5f);
        // A gust multiplies the depth by the wind strength: 0.1 · 2.3 = 0.23, centred on 1 − 0.23
        // = 0.77. Both curves peak at 1.0.
        const float calm = 0.9f - wave * 0.1f, gust = 0.77f - wave * 0.23f;
        const bool isGust = std::fabs(Factor(fire) - gust) < 1e-4f;
        EXPECT_TRUE(isGust || std::fabs(Factor(fire) - calm) < 1e-4f) << i;
        // Where the wave is near −1 the two curves meet at 1.0 and a calm frame would pass for a
        // gust, so those frames are left out. At −0.99 the curves are 0.0013 apart, well over the
        // 1e-4 tolerance.
        gusts += isGust && std::fabs(wave) < 0.99f;
    }
    EXPECT_GT(moved, frames * 9 / 10);
    // A wind frequency of 0.1 suggests about 120 gusts in 1200 frames; the bounds of 60 and 200
    // leave room for chance and for the skipped frames.
    EXPECT_GT(gusts, frames / 20);
    EXPECT_LT(gusts, frames / 6);
}

TEST_F(LightsFixture, FlickerBehaviorIsSteadyUntilAFlickerAndEndsOnItsStayValue) {
    struct Case {
        FlickerBehavior::Stay stay;
        std::set<float> ends;
    };
    for (const Case& c : {Case{FlickerBehavior::Stay::StayDark, {0.25f}},
                          Case{FlickerBehavior::Stay::StayBright, {1.0f}},
                          Case{FlickerBehavior::Stay::Randomize, {0.25f, 1.0f}}}) {
        hw::World w(test::SeededOptions());
        hw::GameObject& go = w.CreateGameObject("Lamp");
        go.AddComponent<hw::Light>().color = {0.5f, 0.5f, 0.5f, 1};
        auto& flicker = go.AddComponent<FlickerBehavior>();
        flicker.currentStay = c.stay;
        flicker.minimumValue = 0.25f;
        // With no chance to flicker the colour must stay exactly as created; the chance is raised
        // afterwards on the same lamp.
        flicker.chanceToFlicker = 0;
        w.Steps(30);
        EXPECT_EQ(go.GetComponent<hw::Light>()->color, (hw::Color{0.5f, 0.5f, 0.5f, 1}));
        flicker.chanceToFlicker = 0.2f;
        flicker.maxFlickerTime = 0.3f;
        std::set<float> ends;
        bool was = false;
        for (int i = 0; i < 1200; ++i) {
            w.Step();
            // Dividing by the base red of 0.5 gives back the factor. Both 0.25 and 1.0 survive
            // this exactly, which the comparison of float sets below depends on.
            const float f = go.GetComponent<hw::Light>()->color.r / 0.5f;
            if (flicker.isFlickering() && was) {  // the frame a flicker starts leaves the colour
                const float t = flicker.TimePassed();
                EXPECT_NEAR(f, std::max(0.25f, -std::sin(t * 28)), 1e-4);
            } else if (was) {
                // The first frame after a flicker already shows the stay value. Randomize must
                // produce both values during the run.
                ends.insert(f);
            }
            was = flicker.isFlickering();
        }
        EXPECT_EQ(ends, c.ends);
    }
}

TEST_F(LightsFixture, RestrictedFlickerWaitsItsTimeAfterCreationAndAfterEachFlicker) {
    auto& flicker = Make<FlickerBehavior>([](FlickerBehavior& f) {
        f.restrict = true, f.restrictValue = 0.5f, f.chanceToFlicker = 1, f.maxFlickerTime = 0.2f;
    });
    // An end of 0 marks a spell that is still running. The last one may keep it, but the check
    // below reads just the ends of earlier spells, which are complete.
    std::vector<std::pair<double, double>> spells;  // start, end
    bool was = false;
    while (world.time().time() < 6) {
        world.Step();
        const double t = world.time().time();
        if (flicker.isFlickering() && !was) spells.push_back({t, 0});
        if (!flicker.isFlickering() && was) spells.back().second = t;
        was = flicker.isFlickering();
    }
    // With a chance of 1 a flicker starts as soon as the wait allows, so a cycle takes at most
    // about 0.5 + 0.2 s and a few frames, and 6 s hold about eight.
    ASSERT_GT(spells.size(), 5u);
    EXPECT_GE(spells.front().first, 0.5 - 1e-4);
    for (size_t i = 1; i < spells.size(); ++i)
        EXPECT_GE(spells[i].first, spells[i - 1].second + 0.5 - 1e-4) << "spell " << i;
}

TEST_F(LightsFixture, FlickerIsFullOrDimByItsFrequencyOutOfAHundred) {
    auto& flicker = Make<Flicker>();  // 15 of 100: full in 16 % of the frames
    auto& clamped = Make<Flicker>([](Flicker& f) { f.minimumValue = 3, f.flickerFrequency = 120; });
    int full = 0;
    const int frames = 3000;
    for (int i = 0; i < frames; ++i) {
        world.Step();
        EXPECT_TRUE(Factor(flicker) == 1.0f || Factor(flicker) == 0.5f) << Factor(flicker);
        full += Factor(flicker) == 1.0f;
        // A minimum of 3 is cut to 1, so full and dim are the same and the factor is 1 whatever is
        // drawn.
        EXPECT_EQ(Factor(clamped), 1.0f);
    }
    // Over 3000 frames the share strays by about 0.007 as a standard deviation, so 0.03 is a wide
    // margin.
    EXPECT_NEAR(static_cast<double>(full) / frames, 0.16, 0.03);
    EXPECT_EQ(clamped.minimumValue, 1.0f);
    EXPECT_EQ(clamped.flickerFrequency, 100);
}

TEST_F(LightsFixture, HorrorFlickerStuttersInTheFirstTenthThenHoldsFullOrDim) {
    auto& horror = Make<HorrorFlicker>();
    std::set<float> settled;
    bool negative = false;
    for (int second = 0; second < 40; ++second) {
        // A marker for "nothing held yet", outside the −1 to 1 that the stutter can reach. The
        // first frame past the tenth fills it, and the rest of that second must match it exactly.
        float held = -9;
        for (int i = 0; i < 60; ++i) {
            world.Step();
            const float frac = horror.TimePassed(), f = Factor(horror);
            if (frac <= 0.1f) {
                EXPECT_GE(f, -1.0f);
                EXPECT_LE(f, 1.0f);
                negative |= f < 0;
            } else if (held == -9) {
                held = f;
                settled.insert(f);
            } else {
                EXPECT_EQ(f, held) << "second " << second;
            }
        }
    }
    // The stutter has to dip below zero at least once in the 40 s, and the held values must
    // include both levels and no third one.
    EXPECT_TRUE(negative);
    EXPECT_EQ(settled, (std::set<float>{0.6f, 1.0f}));
}

TEST(LightSeeds, TheSameSeedFlickersTheSameWay) {
    // Builds a new world per call, so the seed is the one thing that differs between runs. Two
    // seeds may agree on single frames by chance, hence the comparison of 100 frames.
    auto run = [](uint32_t seed) {
        hw::World w(test::SeededOptions(seed));
        hw::GameObject& go = w.CreateGameObject("Lamp");
        go.AddComponent<hw::Light>();
        go.AddComponent<Flicker>();
        std::vector<float> seen;
        for (int i = 0; i < 100; ++i) {
            w.Step();
            seen.push_back(go.GetComponent<hw::Light>()->color.r);
        }
        return seen;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

}  // namespace
}  // namespace ward
