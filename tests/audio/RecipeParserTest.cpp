/*
 * Checks how recipe JSON becomes a ClipRecipe and what the parser says when it cannot. Good
 * recipes are parsed and their fields compared, once with nearly everything set and once with only
 * what is required. Bad ones run through a table that pairs each text with the start of its error,
 * which names the file, then the path of the field, then the fault. Nothing is rendered here, so a
 * recipe that parses may still be refused later by the synthesiser. The error texts are part of
 * what is tested: rewording one in the parser means changing it here too.
 */
#include "platform/audio/RecipeParser.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

TEST(RecipeParser, ReadsEveryPartOfARecipe) {
    // Uses all four source types, and sets values that differ from the defaults wherever the
    // defaults test checks the same field, so that a field the parser forgot to read shows up. The
    // seed of 4000000000 is above the largest signed 32-bit number, 2147483647, and so fails if it
    // passes through an int. The "comment" entries at the top and in the last layer must be
    // accepted although they set nothing that is checked.
    RecipeResult r = RecipeParser::Parse(R"({
      "comment": "all the parts",
      "sampleRate": 22050, "channels": 2, "length": 1.5, "seed": 4000000000, "loop": true,
      "peak": 0.8, "variants": 3, "vary": 0.1,
      "layers": [
        { "source": { "type": "tone", "wave": "saw", "freq": 110, "freqEnd": 55,
                      "glide": "linear", "vibratoRate": 5, "vibratoDepth": 0.5 },
          "envelope": { "type": "adsr", "attack": 0.01, "decay": 0.2, "sustain": 0.5,
                        "release": 0.3 },
          "filters": [ { "type": "highpass", "poles": 1, "freq": 80 },
                       { "type": "bandpass", "freq": 900, "freqEnd": 300, "q": 4 } ],
          "drive": 3, "crush": { "bits": 6, "rate": 8000 }, "gain": 0.5, "start": 0.25,
          "length": 0.5, "pan": -0.5,
          "repeat": { "count": 4, "interval": 0.25, "gainStep": 0.7, "jitter": 0.01,
                      "semitones": [0, 3, 7] } },
        { "source": { "type": "noise", "color": "brown" },
          "envelope": { "type": "exp", "attack": 0.002, "decay": 0.4 } },
        { "source": { "type": "pulses", "rate": 30, "rateEnd": 60, "jitter": 0.3,
                      "random": true } },
        { "source": { "type": "voice", "pitch": 90, "syllableRate": 4, "pause": 0.3,
                      "formantShift": 0.8, "roughness": 0.5, "vowels": "ao" },
          "comment": "a growl" }
      ] })",
                                         "all.json");
    // Must stop the test on failure, because the next line dereferences the recipe.
    ASSERT_TRUE(r) << r.error;
    const ClipRecipe& c = *r.recipe;
    EXPECT_EQ(c.source, "all.json");
    EXPECT_EQ(c.sampleRate, 22050);
    EXPECT_EQ(c.channels, 2);
    EXPECT_DOUBLE_EQ(c.length, 1.5);
    EXPECT_EQ(c.seed, 4000000000u);
    EXPECT_TRUE(c.loop);
    EXPECT_EQ(c.peak, 0.8);
    EXPECT_EQ(c.variants, 3);
    // The layers are indexed below, so a wrong count has to end the test here. The same holds for
    // the filters further down.
    ASSERT_EQ(c.layers.size(), 4u);

    const RecipeLayer& t = c.layers[0];
    EXPECT_EQ(t.source.type, RecipeSource::Type::Tone);
    EXPECT_EQ(t.source.wave, RecipeSource::Wave::Saw);
    // The end values of the glides (freqEnd here and in the filter, rateEnd in the pulses) are set
    // in this recipe, and each has to arrive with its own part and not with a neighbour.
    EXPECT_EQ(t.source.freqEnd, 55);
    EXPECT_TRUE(t.source.glideLinear);
    EXPECT_EQ(t.envelope.type, RecipeEnvelope::Type::Adsr);
    EXPECT_DOUBLE_EQ(t.envelope.sustain, 0.5);
    EXPECT_DOUBLE_EQ(t.envelope.release, 0.3);
    ASSERT_EQ(t.filters.size(), 2u);
    // Filters must keep the order of the file, since they are checked by position.
    EXPECT_EQ(t.filters[0].type, RecipeFilter::Type::Highpass);
    EXPECT_EQ(t.filters[0].poles, 1);
    EXPECT_EQ(t.filters[1].type, RecipeFilter::Type::Bandpass);
    EXPECT_EQ(t.filters[1].freqEnd, 300);
    EXPECT_DOUBLE_EQ(t.filters[1].q, 4);
    EXPECT_EQ(t.crushBits, 6);
    EXPECT_DOUBLE_EQ(t.crushRate, 8000);
    EXPECT_DOUBLE_EQ(t.pan, -0.5);
    EXPECT_EQ(t.repeat.count, 4);
    // Compares the whole list, so both the order and the number of the semitones count.
    EXPECT_EQ(t.repeat.semitones, (std::vector<double>{0, 3, 7}));

    EXPECT_EQ(c.layers[1].source.color, RecipeSource::Color::Brown);
    EXPECT_EQ(c.layers[1].envelope.type, RecipeEnvelope::Type::Exp);
    EXPECT_TRUE(c.layers[2].source.random);
    EXPECT_EQ(c.layers[2].source.rateEnd, 60);
    EXPECT_EQ(c.layers[3].source.type, RecipeSource::Type::Voice);
    EXPECT_EQ(c.layers[3].source.vowels, "ao");
}

TEST(RecipeParser, FillsDefaults) {
    // The smallest recipe that parses: a length and one layer with a source type that needs no
    // further fields.
    RecipeResult r = RecipeParser::Parse(
        R"({ "length": 0.5, "layers": [ { "source": { "type": "noise" } } ] })", "d.json");
    ASSERT_TRUE(r) << r.error;
    const ClipRecipe& c = *r.recipe;
    EXPECT_EQ(c.sampleRate, 44100);
    EXPECT_EQ(c.channels, 1);
    EXPECT_FALSE(c.loop);
    // With no peak in the text it must read as unset, because peak and gain exclude each other;
    // the gain of 1 below then applies.
    EXPECT_FALSE(c.peak);
    EXPECT_DOUBLE_EQ(c.gain, 1);
    EXPECT_EQ(c.variants, 1);
    const RecipeLayer& l = c.layers[0];
    EXPECT_EQ(l.source.color, RecipeSource::Color::White);
    EXPECT_EQ(l.envelope.type, RecipeEnvelope::Type::Flat);
    EXPECT_DOUBLE_EQ(l.gain, 1);
    EXPECT_DOUBLE_EQ(l.length, 0);  // to the end
    // One copy, so the layer needs no repeat interval; that is demanded only when the count is
    // above 1.
    EXPECT_EQ(l.repeat.count, 1);
}

// A layer list wrapped around one layer, to keep the cases short.
std::string OneLayer(const std::string& layer, const std::string& top = "") {
    // As the text is simply joined, `top` must be empty or end with a comma. The length is fixed
    // at 1 s, which the case with "start": 1 relies on: a start equal to the length is already
    // refused.
    return R"({ "length": 1, )" + top + R"( "layers": [ )" + layer + " ] }";
}

TEST(RecipeParser, NamesTheFileAndTheFieldOfEveryFault) {
    // A valid layer, so that in the cases using it the fault can only lie in the fields at the
    // top.
    const std::string noise = R"({ "source": { "type": "noise" } })";
    // Each entry is a recipe and the start of the error expected after the file name. Indices in
    // paths count from 0, so the second filter of the first layer is layers[0].filters[1]. Some
    // texts have two faults and fix which one is reported: a length of -1 with an empty layer list
    // must complain about the length. Which fields are known depends on the type, so freq is
    // refused for noise and decay for a flat envelope. The upper limit of 21609 for a tone is 0.49
    // of the default rate of 44100. The seed 18446744073709551615 is 2^64 - 1 and must be quoted
    // as written, not wrapped round to -1.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{ \"length\": 1, ", "not valid JSON: "},
        {"[1, 2]", "(top): must be an object"},
        {R"({ "layers": [ { "source": { "type": "noise" } } ] })", "length: is required"},
        {OneLayer(noise, R"("lenght": 2,)"), "lenght: unknown field"},
        {R"({ "length": -1, "layers": [] })", "length: must be between 0.001 and 60 (got -1)"},
        {R"({ "length": "1", "layers": [] })", "length: must be a number"},
        {R"({ "length": 1 })", "layers: is required"},
        {R"({ "length": 1, "layers": [] })", "layers: needs at least one layer"},
        {R"({ "length": 1, "layers": {} })", "layers: must be an array"},
        {OneLayer(noise, R"("channels": 3,)"), "channels: must be between 1 and 2 (got 3)"},
        {OneLayer(noise, R"("channels": 1.5,)"), "channels: must be a whole number"},
        {OneLayer(noise, R"("seed": -1,)"), "seed: must be between 0 and 4294967295 (got -1)"},
        {OneLayer(noise, R"("seed": 18446744073709551615,)"),
         "seed: must be between 0 and 4294967295 (got 18446744073709551615)"},
        {OneLayer(noise, R"("loop": 1,)"), "loop: must be true or false"},
        {OneLayer(noise, R"("peak": 0.5, "gain": 2,)"), "gain: use either gain or peak, not both"},
        {OneLayer(noise, R"("variants": 0,)"), "variants: must be between 1 and 16 (got 0)"},
        {OneLayer("3"), "layers[0]: must be an object"},
        {OneLayer(R"({ "gain": 1 })"), "layers[0].source: is required"},
        {OneLayer(R"({ "source": { "wave": "sine" } })"), "layers[0].source.type: is required"},
        {OneLayer(R"({ "source": { "type": "sample" } })"),
         "layers[0].source.type: unknown value 'sample' (one of: tone, noise, pulses, voice)"},
        {OneLayer(R"({ "source": { "type": "tone" } })"), "layers[0].source.freq: is required"},
        {OneLayer(R"({ "source": { "type": "tone", "freq": 30000 } })"),
         "layers[0].source.freq: must be between 1 and 21609 (got 30000)"},
        {OneLayer(R"({ "source": { "type": "tone", "freq": 100, "wave": "sawtooth" } })"),
         "layers[0].source.wave: unknown value 'sawtooth' (one of: sine, square, saw, triangle)"},
        {OneLayer(R"({ "source": { "type": "noise", "freq": 100 } })"),
         "layers[0].source.freq: unknown field"},
        {OneLayer(R"({ "source": { "type": "noise", "color": "blue" } })"),
         "layers[0].source.color: unknown value 'blue' (one of: white, pink, brown)"},
        {OneLayer(R"({ "source": { "type": "pulses" } })"), "layers[0].source.rate: is required"},
        {OneLayer(R"({ "source": { "type": "voice", "vowels": "xyz" } })"),
         "layers[0].source.vowels: must be letters from \"aeiou\""},
        {OneLayer(R"({ "source": { "type": "voice", "vowels": "" } })"),
         "layers[0].source.vowels: must be letters from \"aeiou\""},
        {OneLayer(R"({ "source": { "type": "noise" }, "envelope": { "type": "exp" } })"),
         "layers[0].envelope.decay: is required"},
        {OneLayer(R"({ "source": { "type": "noise" },
                       "envelope": { "type": "adsr", "sustain": 2 } })"),
         "layers[0].envelope.sustain: must be between 0 and 1 (got 2)"},
        {OneLayer(R"({ "source": { "type": "noise" },
                       "envelope": { "type": "flat", "decay": 1 } })"),
         "layers[0].envelope.decay: unknown field"},
        {OneLayer(R"({ "source": { "type": "noise" }, "filters": [ { "freq": 100 } ] })"),
         "layers[0].filters[0].type: is required"},
        {OneLayer(R"({ "source": { "type": "noise" },
                       "filters": [ { "type": "lowpass", "freq": 100 },
                                    { "type": "bandpass", "freq": 100, "poles": 1 } ] })"),
         "layers[0].filters[1].poles: a band pass needs 2 poles"},
        {OneLayer(R"({ "source": { "type": "noise" },
                       "filters": [ { "type": "lowpass", "freq": 100, "q": 0 } ] })"),
         "layers[0].filters[0].q: must be between 0.1 and 50 (got 0)"},
        {OneLayer(R"({ "source": { "type": "noise" },
                       "filters": [ { "type": "notch", "freq": 100 } ] })"),
         "layers[0].filters[0].type: unknown value 'notch' (one of: lowpass, highpass, bandpass)"},
        {OneLayer(R"({ "source": { "type": "noise" }, "crush": { "bits": 0 } })"),
         "layers[0].crush.bits: must be between 1 and 16 (got 0)"},
        {OneLayer(R"({ "source": { "type": "noise" }, "start": 1 })"),
         "layers[0].start: must be less than the clip's length (1 s)"},
        {OneLayer(R"({ "source": { "type": "noise" }, "pan": 2 })"),
         "layers[0].pan: must be between -1 and 1 (got 2)"},
        {OneLayer(R"({ "source": { "type": "noise" }, "repeat": { "count": 3 } })"),
         "layers[0].repeat.interval: must be above 0 when count is above 1"},
        {OneLayer(R"({ "source": { "type": "noise" },
                       "repeat": { "count": 2, "interval": 0.1, "semitones": [0, "up"] } })"),
         "layers[0].repeat.semitones[1]: must be a number"},
        {OneLayer(R"({ "source": { "type": "noise" }, "reverb": 1 })"),
         "layers[0].reverb: unknown field"},
    };
    for (const auto& [text, error] : cases) {
        // Adds the recipe's text to a failure message; without it a failure would not tell which
        // entry of the table it belongs to.
        SCOPED_TRACE(text);
        RecipeResult r = RecipeParser::Parse(text, "audio/bad.json");
        EXPECT_FALSE(r);
        // rfind with position 0 can match only at the very start, so this tests for a prefix. The
        // whole message is not compared because the one for broken JSON goes on after "not valid
        // JSON: " with details that the table leaves open.
        EXPECT_EQ(r.error.rfind("audio/bad.json: " + error, 0), 0u) << r.error;
    }
}

// Covers the way in through a file. The path takes the place of the name given to Parse, and no
// field follows it because nothing was read. The directory must not exist on the machine that runs
// the test.
TEST(RecipeParser, NamesAFileThatCannotBeOpened) {
    RecipeResult r = RecipeParser::ReadFile("/nonexistent/dir/x.json");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.error, "/nonexistent/dir/x.json: cannot open file");
}

}  // namespace
}  // namespace hw
