#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hw {

// A sound described by the recipe files of assets/audio (<name>.json): layers of generators,
// each shaped by an envelope, filters and a waveshaper, mixed at their start times. The
// fields mirror the file's keys; RecipeParser fills them in and checks their ranges.

struct RecipeSource {
    enum class Type { Tone, Noise, Pulses, Voice };
    enum class Wave { Sine, Square, Saw, Triangle };
    enum class Color { White, Pink, Brown };

    Type type = Type::Tone;
    // Tone: the pitch glides from freq to freqEnd over the layer's length.
    Wave wave = Wave::Sine;
    double freq = 440;
    std::optional<double> freqEnd;
    bool glideLinear = false;  // else exponential (even in pitch)
    double vibratoRate = 0;    // Hz
    double vibratoDepth = 0;   // semitones
    // Noise.
    Color color = Color::White;
    // Pulses: clicks at `rate` per second (gliding to rateEnd), each period shifted by up to
    // `jitter` of itself; random pulses come at that mean rate at random moments instead.
    double rate = 10;
    std::optional<double> rateEnd;
    double jitter = 0;
    bool random = false;
    // Voice: babble of syllables, a buzz at `pitch` through three formant filters whose
    // vowel is picked at random per syllable from `vowels`; `pause` is the chance that a
    // syllable is silent; `roughness` shakes pitch and loudness pulse by pulse (growls).
    double pitch = 120;
    double syllableRate = 5;
    double pause = 0;
    double formantShift = 1;
    double roughness = 0;
    std::string vowels = "aeiou";
};

struct RecipeEnvelope {
    enum class Type { Flat, Adsr, Exp };
    Type type = Type::Flat;
    double attack = 0;
    double decay = 0;  // ADSR: to the sustain level; Exp: time to fall by 60 dB
    double sustain = 1;
    double release = 0;  // ADSR: fall to silence at the end of the layer
};

struct RecipeFilter {
    enum class Type { Lowpass, Highpass, Bandpass };
    Type type = Type::Lowpass;
    int poles = 2;  // 1: one-pole (low/high pass only); 2: biquad
    double freq = 1000;
    std::optional<double> freqEnd;  // sweeps exponentially over the layer's length
    double q = 0.7071;
};

struct RecipeRepeat {
    int count = 1;
    double interval = 0;            // s between starts
    double gainStep = 1;            // gain multiplier from one repeat to the next
    double jitter = 0;              // s, random delay added to each repeat
    std::vector<double> semitones;  // pitch offset per repeat, cycled
};

struct RecipeLayer {
    RecipeSource source;
    RecipeEnvelope envelope;
    std::vector<RecipeFilter> filters;
    double drive = 0;      // tanh saturation amount; 0 = none
    int crushBits = 0;     // 0 = no bit crush
    double crushRate = 0;  // sample-and-hold rate of the crusher, Hz; 0 = none
    double gain = 1;
    double start = 0;   // s
    double length = 0;  // s; 0 = to the end of the clip
    double pan = 0;     // -1 left .. 1 right (stereo clips)
    RecipeRepeat repeat;
};

struct ClipRecipe {
    std::string source;  // file the recipe came from, for messages
    int sampleRate = 44100;
    int channels = 1;
    double length = 1;  // s
    uint32_t seed = 1;
    // A looping clip is rendered a little longer and its tail faded into its head, so it
    // plays round without a seam.
    bool loop = false;
    std::optional<double> peak;  // scale the mix to this peak level
    double gain = 1;             // or multiply it by this
    int variants = 1;            // <name>_1 .. <name>_N, each with its own randomness
    double vary = 0;             // per-variant pitch spread, fraction
    std::vector<RecipeLayer> layers;
};

}  // namespace hw
