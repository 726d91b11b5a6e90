/*
 * Renders small JSON recipes to clips in memory and checks the sound by measurement, with no audio
 * device and no stored reference files. Each recipe goes through RecipeParser::Parse and then
 * ClipSynth::Render, and the samples that come out are reduced to peaks, zero crossings or
 * brightness and compared with values worked out from the recipe. Exact comparisons are kept for
 * what must be exact, such as silence, sample counts and repeatability; the rest have tolerances.
 * Most recipes set a peak of 0.5, so expected levels are fractions of that and not of full scale.
 */
#include "platform/audio/ClipSynth.h"

#include <gtest/gtest.h>

#include <set>

#include "audio/Measure.h"
#include "platform/audio/RecipeParser.h"

namespace hw {
namespace {

using namespace measure;

// Returns the result whole, so that a test can look at the error of a refused mix. A recipe that
// does not parse is recorded as a test failure here, and the early return keeps the empty recipe
// from being dereferenced. "test.json" is the prefix that render errors carry; "test" becomes the
// clip's name.
ClipResult TryRender(const std::string& json, int variant = 1) {
    RecipeResult r = RecipeParser::Parse(json, "test.json");
    EXPECT_TRUE(r) << r.error;
    if (!r) return ClipResult::Fail(r.error);
    return ClipSynth::Render(*r.recipe, variant, "test");
}

// For recipes that must render. EXPECT_TRUE only records a failure and carries on, so callers
// check the returned pointer before they use it.
std::shared_ptr<const AudioClip> Render(const std::string& json, int variant = 1) {
    ClipResult c = TryRender(json, variant);
    EXPECT_TRUE(c) << c.error;
    return c.clip;
}

// A one-layer recipe of `length` seconds at 44.1 kHz, normalised to peak 0.5.
std::string Layer(const std::string& layer, double length = 1, const std::string& top = "") {
    // `top` is pasted in front of "layers", so it must be empty or end with a comma. `layer` may
    // hold several layers separated by commas.
    return R"({ "peak": 0.5, "length": )" + std::to_string(length) + ", " + top +
           R"( "layers": [ )" + layer + " ] }";
}

TEST(ClipSynth, MakesTheAskedLengthRateAndChannels) {
    auto c = Render(R"({ "sampleRate": 22050, "channels": 2, "length": 0.5,
                         "layers": [ { "source": { "type": "tone", "freq": 100 }, "gain": 0.5 } ] })");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->sampleRate(), 22050);
    EXPECT_EQ(c->channels(), 2);
    // 0.5 s at 22050 Hz is 11025 frames; a frame counts once however many channels it has.
    EXPECT_EQ(c->frames(), 11025u);
    EXPECT_DOUBLE_EQ(c->length(), 0.5);
    EXPECT_EQ(c->name(), "test");
}

TEST(ClipSynth, TonesSoundAtTheirPitchInEveryWave) {
    for (const char* wave : {"sine", "square", "saw", "triangle"}) {
        SCOPED_TRACE(wave);
        auto c = Render(Layer(std::string(R"({ "source": { "type": "tone", "wave": ")") + wave +
                              R"(", "freq": 220 } })"));
        ASSERT_TRUE(c);
        // Each wave changes sign twice a cycle, so 220 Hz gives 440 crossings. A wave with extra
        // crossings inside its cycle would fail here.
        EXPECT_NEAR(CrossingsPerSecond(Span(*c, 0, 1), 44100), 440, 4);
        EXPECT_NEAR(Peak(Span(*c, 0, 1)), 0.5, 1e-6);
    }
}

TEST(ClipSynth, GlidesExponentiallyOrLinearly) {
    // Half-way from 200 to 800 Hz: 400 Hz on the exponential glide, 500 Hz on the linear.
    for (auto [glide, mid] : {std::pair{"exp", 400.0}, std::pair{"linear", 500.0}}) {
        SCOPED_TRACE(glide);
        auto c = Render(Layer(std::string(R"({ "source": { "type": "tone", "freq": 200,
                                  "freqEnd": 800, "glide": ")") +
                              glide + R"(" } })"));
        ASSERT_TRUE(c);
        EXPECT_NEAR(CrossingsPerSecond(Span(*c, 0.45, 0.55), 44100) / 2, mid, 15);
        // The end windows are 0.05 s long, so one crossing is worth 10 Hz and the tolerances must
        // cover both glides. Around 0.025 s the exponential glide is at about 207 Hz and the
        // linear one at 215; around 0.975 s they are at about 773 and 785.
        EXPECT_NEAR(CrossingsPerSecond(Span(*c, 0.0, 0.05), 44100) / 2, 205, 15);
        EXPECT_NEAR(CrossingsPerSecond(Span(*c, 0.95, 1.0), 44100) / 2, 790, 25);
    }
}

TEST(ClipSynth, VibratoSwingsThePitchBothWays) {
    auto c = Render(Layer(R"({ "source": { "type": "tone", "freq": 400, "vibratoRate": 1,
                                           "vibratoDepth": 12 } })"));
    ASSERT_TRUE(c);
    // One octave up at a quarter of the second, one down at three quarters.
    EXPECT_NEAR(CrossingsPerSecond(Span(*c, 0.22, 0.28), 44100) / 2, 800, 40);
    // In a window of 0.06 s one crossing more or less moves the result by about 8 Hz, so the
    // tolerance allows for less than two.
    EXPECT_NEAR(CrossingsPerSecond(Span(*c, 0.72, 0.78), 44100) / 2, 200, 15);
}

TEST(ClipSynth, EnvelopesShapeTheLevel) {
    auto e = Render(Layer(R"({ "source": { "type": "tone", "freq": 1000 },
                               "envelope": { "type": "exp", "decay": 0.2 } })"));
    ASSERT_TRUE(e);
    // -60 dB after the decay time.
    EXPECT_NEAR(Peak(Span(*e, 0.195, 0.205)) / Peak(Span(*e, 0, 0.005)), 0.001, 0.0005);

    auto a = Render(Layer(R"({ "source": { "type": "tone", "freq": 1000 },
                               "envelope": { "type": "adsr", "attack": 0.1, "decay": 0.1,
                                             "sustain": 0.5, "release": 0.2 } })"));
    ASSERT_TRUE(a);
    // The release ends with the layer, so it runs from 0.8 to 1 s. With the top of the attack at
    // 0.5, the sustain of 0.5 lies at 0.25, and at 0.99 s a straight release has 0.01 / 0.2 of
    // that left: 0.0125, just under the last bound.
    const double top = Peak(Span(*a, 0.095, 0.105));
    EXPECT_NEAR(top, 0.5, 0.01);                           // the peak is the end of the attack
    EXPECT_NEAR(Peak(Span(*a, 0.048, 0.05)), 0.25, 0.01);  // half-way up
    EXPECT_NEAR(Peak(Span(*a, 0.4, 0.6)), 0.25, 0.01);     // sustain
    EXPECT_NEAR(Peak(Span(*a, 0.9, 0.902)), 0.125, 0.01);  // half-way through the release
    EXPECT_LT(Peak(Span(*a, 0.99, 1)), 0.0126);
}

TEST(ClipSynth, FiltersShapeTheSpectrum) {
    // Gives the brightness of white noise after the filters, without the first 0.1 s. If the
    // render fails, Render has already recorded it, and 0.0 only lets the remaining checks run.
    auto brightness = [](const std::string& filters) {
        auto c =
            Render(Layer(R"({ "source": { "type": "noise" }, "filters": [ )" + filters + " ] }"));
        return c ? Brightness(Span(*c, 0.1, 1)) : 0.0;
    };
    // The difference of two independent samples has twice their variance, hence the square root of
    // 2 for unfiltered noise. One pole cuts more gently than two, so the single-pole bounds below
    // are looser.
    EXPECT_NEAR(brightness(""), 1.41, 0.05);
    EXPECT_LT(brightness(R"({ "type": "lowpass", "freq": 500 })"), 0.15);
    EXPECT_LT(brightness(R"({ "type": "lowpass", "poles": 1, "freq": 500 })"), 0.6);
    EXPECT_GT(brightness(R"({ "type": "highpass", "freq": 8000 })"), 1.6);
    EXPECT_GT(brightness(R"({ "type": "highpass", "poles": 1, "freq": 8000 })"), 1.5);
    // A narrow band crosses zero about twice per cycle of its centre (two band passes in a
    // row, so that the skirts of one do not carry the count).
    auto band = Render(Layer(R"({ "source": { "type": "noise" },
                                  "filters": [ { "type": "bandpass", "freq": 2000, "q": 8 },
                                               { "type": "bandpass", "freq": 2000, "q": 8 } ] })"));
    ASSERT_TRUE(band);
    EXPECT_NEAR(CrossingsPerSecond(Span(*band, 0.1, 1), 44100) / 2, 2000, 100);
    // A sweep opens the filter over the layer.
    auto sweep = Render(Layer(R"({ "source": { "type": "noise" },
              "filters": [ { "type": "lowpass", "freq": 200, "freqEnd": 10000 } ] })"));
    ASSERT_TRUE(sweep);
    EXPECT_LT(Brightness(Span(*sweep, 0.05, 0.15)) * 5, Brightness(Span(*sweep, 0.85, 0.95)));
}

TEST(ClipSynth, NoiseColoursGetDarker) {
    // Starts high enough that white noise, at about 1.41, passes its first bound of 6. After that
    // each colour must stay below 0.6 of the one before it, so the order of the list matters.
    double last = 10;
    for (const char* color : {"white", "pink", "brown"}) {
        SCOPED_TRACE(color);
        auto c = Render(Layer(std::string(R"({ "source": { "type": "noise", "color": ")") + color +
                              R"(" } })"));
        ASSERT_TRUE(c);
        const double b = Brightness(Span(*c, 0.1, 1));
        EXPECT_LT(b, last * 0.6);
        last = b;
    }
}

TEST(ClipSynth, PulsesComeAtTheirRate) {
    // Counts non-zero samples, which equals the number of pulses only while a pulse is one sample
    // wide and the gaps are exactly zero. Two pulses on the same sample count as one.
    auto count = [](const std::string& source) {
        auto c = Render(Layer(source));
        int n = 0;
        if (c)
            for (float v : c->samples()) n += v != 0;
        return n;
    };
    EXPECT_EQ(count(R"({ "source": { "type": "pulses", "rate": 100 } })"), 100);
    EXPECT_NEAR(count(R"({ "source": { "type": "pulses", "rate": 100, "jitter": 0.3 } })"), 100, 8);
    // Independent random arrivals spread by about the square root of their number, here 17, so 60
    // leaves more than three times that.
    EXPECT_NEAR(count(R"({ "source": { "type": "pulses", "rate": 300, "random": true } })"), 300,
                60);
    // An exponential glide from 50 to 200 a second adds up to (200 - 50) / ln 4 = 108 pulses in
    // one second; a linear one would give 125.
    EXPECT_NEAR(count(R"({ "source": { "type": "pulses", "rate": 50, "rateEnd": 200 } })"), 108, 5);
}

TEST(ClipSynth, RepeatsPlaceCopiesWithTheirGainAndPitch) {
    // The copies start at 0, 0.3 and 0.6 s with gains 1, 0.5 and 0.25. The list of semitones is
    // shorter than the count, so the third copy takes the first entry again. The raised copy must
    // still fill its 0.1 s: a copy played faster would end early and give too few crossings.
    auto c = Render(Layer(R"({ "source": { "type": "tone", "freq": 500 }, "length": 0.1,
                               "repeat": { "count": 3, "interval": 0.3, "gainStep": 0.5,
                                           "semitones": [0, 12] } })"));
    ASSERT_TRUE(c);
    EXPECT_NEAR(Peak(Span(*c, 0, 0.1)), 0.5, 1e-3);
    EXPECT_NEAR(Peak(Span(*c, 0.3, 0.4)), 0.25, 1e-3);
    EXPECT_NEAR(Peak(Span(*c, 0.6, 0.7)), 0.125, 1e-3);
    EXPECT_EQ(Peak(Span(*c, 0.1, 0.3)), 0);  // silence between the copies
    EXPECT_EQ(Peak(Span(*c, 0.7, 1.0)), 0);
    EXPECT_NEAR(CrossingsPerSecond(Span(*c, 0.3, 0.4), 44100) / 2, 1000, 20);  // octave up
    EXPECT_NEAR(CrossingsPerSecond(Span(*c, 0.6, 0.7), 44100) / 2, 500, 20);   // cycled back
}

TEST(ClipSynth, LoopsJoinTheirEndToTheirStart) {
    // Slow brown noise jumps audibly where a plain cut would join end to start.
    const std::string bed = R"({ "source": { "type": "noise", "color": "brown" },
                                 "filters": [ { "type": "lowpass", "freq": 200 } ] })";
    auto loop = Render(Layer(bed, 2, R"("loop": true,)"));
    ASSERT_TRUE(loop);
    // The step a listener gets when playback goes from the last frame back to the first. It may be
    // no larger than the largest step already inside the clip, so the bound adapts to the noise
    // itself.
    const double seam = std::abs(loop->Sample(loop->frames() - 1, 0) - loop->Sample(0, 0));
    EXPECT_LE(seam, MaxStep(*loop));

    // A timed layer running past the end of a loop comes round to its start; without the
    // loop it is cut.
    const std::string late = R"({ "source": { "type": "tone", "freq": 300 }, "start": 0.9,
                                  "length": 0.2 })";
    auto wrapped = Render(Layer(late, 1, R"("loop": true,)"));
    auto cut = Render(Layer(late, 1));
    ASSERT_TRUE(wrapped && cut);
    // The layer runs from 0.9 to 1.1 s, so its last 0.1 s lands at the start of the loop.
    EXPECT_GT(Peak(Span(*wrapped, 0, 0.09)), 0.4);
    EXPECT_EQ(Peak(Span(*cut, 0, 0.89)), 0);
}

TEST(ClipSynth, ShapersSaturateAndCrush) {
    auto driven = Render(Layer(R"({ "source": { "type": "tone", "freq": 100 }, "drive": 8 })"));
    ASSERT_TRUE(driven);
    // A sine's RMS is 0.707 of its peak; hard saturation pushes it towards a square's 1.
    const auto v = Span(*driven, 0, 1);
    EXPECT_GT(Rms(v) / Peak(v), 0.9);

    auto crushed = Render(Layer(R"({ "source": { "type": "tone", "freq": 100 },
                                     "crush": { "bits": 3, "rate": 1000 } })"));
    ASSERT_TRUE(crushed);
    const size_t body = crushed->frames() - 441;  // before the fade at the end
    std::set<float> levels(crushed->samples().begin(), crushed->samples().begin() + body);
    // With 3 bits that is 4 steps up, 4 down and zero: 9 levels. Normalising scales them all alike
    // and leaves their number unchanged.
    EXPECT_LE(levels.size(), 9u);  // 2^(3-1) steps each side of zero
    // Starts at 1 because the first run has no change in front of it. Neighbouring holds of equal
    // value merge into one run, so the count can only be checked from above.
    size_t runs = 1;
    for (size_t i = 1; i < body; ++i) runs += crushed->Sample(i, 0) != crushed->Sample(i - 1, 0);
    EXPECT_LE(runs, 1000u + 10u);  // held at 1000 samples a second
}

TEST(ClipSynth, PansStereoLayers) {
    // The noise is fully left and the tone is in both channels. Noise leaking to the right would
    // add crossings and push the count above the tone's 300 Hz.
    auto c = Render(Layer(R"({ "source": { "type": "noise" }, "pan": -1 },
                             { "source": { "type": "tone", "freq": 300 }, "pan": 0 })",
                          1, R"("channels": 2,)"));
    ASSERT_TRUE(c);
    // The right channel carries only the centred tone.
    EXPECT_NEAR(CrossingsPerSecond(Span(*c, 0, 1, 1), 44100) / 2, 300, 3);
    EXPECT_GT(Brightness(Span(*c, 0, 1, 0)), 1);
}

TEST(ClipSynth, VoiceBabblesInSyllablesWithPauses) {
    // Share of 20 ms windows whose RMS is below 5% of the whole clip's. Measuring against the
    // clip's own level makes the two voices comparable whatever their loudness.
    auto quietShare = [](const AudioClip& c) {
        const auto all = Span(c, 0, c.length());
        const double level = Rms(all);
        int quiet = 0, windows = 0;
        for (double t = 0; t + 0.02 <= c.length(); t += 0.02, ++windows)
            quiet += Rms(Span(c, t, t + 0.02)) < level * 0.05;
        return static_cast<double>(quiet) / windows;
    };
    auto talk = Render(Layer(R"({ "source": { "type": "voice", "syllableRate": 5 } })", 4));
    auto halting =
        Render(Layer(R"({ "source": { "type": "voice", "syllableRate": 5, "pause": 0.6 } })", 4));
    ASSERT_TRUE(talk && halting);
    EXPECT_LT(quietShare(*talk), 0.15);
    EXPECT_GT(quietShare(*halting), 0.3);
    // Voiced sound: the energy sits in the formant range, well below the top octaves.
    EXPECT_LT(Brightness(Span(*talk, 0, 4)), 0.6);
}

TEST(ClipSynth, IsDeterministicPerSeedAndVariant) {
    const std::string r = R"({ "length": 0.5, "seed": 7, "variants": 3, "vary": 0.2, "peak": 0.5,
        "layers": [ { "source": { "type": "noise" } },
                    { "source": { "type": "tone", "freq": 300 } } ] })";
    auto a = Render(r, 1), b = Render(r, 1), c = Render(r, 2);
    std::string other = r;
    // The 9 characters replaced are exactly the text searched for. If the recipe's spacing
    // changes, find returns npos and replace throws, so the test cannot go on with an unchanged
    // seed.
    other.replace(other.find("\"seed\": 7"), 9, "\"seed\": 8");
    auto d = Render(other, 1);
    ASSERT_TRUE(a && b && c && d);
    // Compares every sample exactly, with no tolerance: the same recipe and variant must give the
    // same clip each time.
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_NE(a->samples(), c->samples());
    EXPECT_NE(a->samples(), d->samples());
}

TEST(ClipSynth, VariantsSpreadThePitch) {
    const std::string r = R"({ "length": 1, "variants": 4, "vary": 0.3, "peak": 0.5,
        "layers": [ { "source": { "type": "tone", "freq": 300 } } ] })";
    std::set<long> pitches;
    for (int v = 1; v <= 4; ++v) {
        auto c = Render(r, v);
        ASSERT_TRUE(c);
        const double f = CrossingsPerSecond(Span(*c, 0, 1), 44100) / 2;
        // A vary of 0.3 allows 210 to 390 Hz; the extra 2 Hz is for counting whole crossings.
        EXPECT_NEAR(f, 300, 300 * 0.3 + 2);
        // Pitches are rounded to steps of 5 Hz so that tiny differences do not count as a spread.
        // Three distinct steps out of four variants are enough, since two may fall close together
        // by chance.
        pitches.insert(std::lround(f / 5));
    }
    EXPECT_GE(pitches.size(), 3u);
}

TEST(ClipSynth, RefusesMixesThatClipOrAreSilent) {
    // Neither recipe sets a peak, so nothing rescales the mix. Two equal tones in phase, each
    // peaking at 1, add up to 2.000.
    ClipResult loud = TryRender(R"({ "length": 0.2, "layers": [
        { "source": { "type": "tone", "freq": 100 } }, { "source": { "type": "tone", "freq": 100 } } ] })");
    EXPECT_FALSE(loud);
    EXPECT_EQ(loud.error,
              "test.json: the mix peaks at 2.000, above full scale: lower the gains or set a peak");
    ClipResult silent = TryRender(R"({ "length": 0.2, "gain": 0,
        "layers": [ { "source": { "type": "tone", "freq": 100 } } ] })");
    EXPECT_FALSE(silent);
    EXPECT_EQ(silent.error, "test.json: the mix is silent");
}

TEST(ClipSynth, FadesTheEndOfAClipThatIsCutOff) {
    auto c = Render(Layer(R"({ "source": { "type": "noise" } })", 0.5));
    ASSERT_TRUE(c);
    // White noise has no reason to end on zero, so an exact zero here comes from the fade. The
    // last millisecond must also stay below half the clip's peak.
    EXPECT_EQ(c->Sample(c->frames() - 1, 0), 0);
    EXPECT_LT(Peak(Span(*c, 0.499, 0.5)), 0.25);
}

}  // namespace
}  // namespace hw
