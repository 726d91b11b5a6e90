/*
 * Renders a clip recipe to interleaved float samples. Mix walks the layers and their repeats, has
 * RenderLayer produce each sounding in mono (generator, envelope, filters, drive, crusher, gain),
 * and adds it with its pan to one of two buses. The buses are then joined, the loop seam or the
 * end is faded, and the level is checked and scaled. Every random draw comes from an Rng seeded by
 * recipe seed, variant, layer and repeat, so the order of draws within one sounding is part of the
 * result. ClipSynth runs Mix at once or wraps it in a clip that renders later.
 */
#include "platform/audio/ClipSynth.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace hw {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Sweeps, glides and vibrato are recomputed every this many samples: far too fast to hear
// as steps, and far cheaper than on every sample.
constexpr size_t kControlEvery = 16;

// Our own generator, so that a recipe sounds the same with every standard library.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        // This is SplitMix64: the state merely steps by an odd constant, so it passes through all
        // 2^64 values before repeating, and the lines below scramble it. Any seed will do, zero
        // included.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits fit a double exactly, so the largest result is 1 - 2^-53 and never 1.
    // RenderPulses relies on this for its logarithm and RenderVoice for its index into the vowels.
    double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }  // [0, 1)
    double Signed() { return Uniform() * 2 - 1; }

private:
    uint64_t state_;
};

// Gives each combination of variant, layer and repeat its own stream, so an extra draw in one
// sounding leaves the others as they were. Mix passes 0xFFFF in place of the repeat for a layer's
// pitch variation.
uint64_t SeedFor(uint64_t seed, uint64_t a, uint64_t b, uint64_t c) {
    Rng r(seed ^ (a * 0x100000001B3ull) ^ (b << 24) ^ (c << 44));
    return r.Next();
}

// Sweeps and vibrato interpolate exponentially, as pitch is heard.
double Glide(double from, double to, double u) {
    // Both ends must be above zero. Equal steps of u give equal ratios: from 200 to 800, u = 0.5
    // gives 400, not 500.
    return from * std::pow(to / from, u);
}

// Transposed direct form II; coefficients from the well-known audio-EQ cookbook.
class Biquad {
public:
    // Replaces the coefficients but keeps the state in z1_ and z2_, so a sweep can call it in
    // mid-sound without restarting the filter. Dividing by a0 here spares Process the division.
    void Set(RecipeFilter::Type type, double freq, double q, double sampleRate) {
        const double w0 = kTwoPi * freq / sampleRate;
        const double cosW = std::cos(w0), alpha = std::sin(w0) / (2 * q);
        double b0, b1, b2;
        switch (type) {
            case RecipeFilter::Type::Lowpass:
                b0 = b2 = (1 - cosW) / 2;
                b1 = 1 - cosW;
                break;
            case RecipeFilter::Type::Highpass:
                b0 = b2 = (1 + cosW) / 2;
                b1 = -(1 + cosW);
                break;
            default:  // band pass, 0 dB at the centre
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
        a1_ = -2 * cosW / a0, a2_ = (1 - alpha) / a0;
    }
    double Process(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// One filter of a layer over one rendering of it (`frames` long), sweeping if asked.
class FilterStage {
public:
    // Update(0) is the one place where a filter without a sweep gets its coefficients, as Process
    // calls Update just for sweeps. At least one frame is assumed, so Update never divides by
    // zero.
    FilterStage(const RecipeFilter& f, double pitch, double sampleRate, size_t frames)
        : f_(f), pitch_(pitch), rate_(sampleRate), frames_(std::max<size_t>(frames, 1)) {
        Update(0);
    }
    // Expects every sample in order, since the filters carry state from one to the next. The
    // one-pole high pass is what remains when the low pass is taken from the input.
    double Process(double x, size_t i) {
        if (f_.freqEnd && i % kControlEvery == 0) Update(i);
        if (f_.poles == 2) return biquad_.Process(x);
        low_ += onePole_ * (x - low_);
        return f_.type == RecipeFilter::Type::Lowpass ? low_ : x - low_;
    }

private:
    void Update(size_t i) {
        const double u = static_cast<double>(i) / static_cast<double>(frames_);
        double freq = f_.freqEnd ? Glide(f_.freq, *f_.freqEnd, u) : f_.freq;
        // The cutoff moves with the pitch of the sounding, so a shifted repeat keeps its
        // character. It stays below half the sample rate, where the formulas break down: at 44100
        // Hz the limit is 21609 Hz.
        freq = std::clamp(freq * pitch_, 10.0, rate_ * 0.49);
        biquad_.Set(f_.type, freq, f_.q, rate_);
        onePole_ = 1 - std::exp(-kTwoPi * freq / rate_);
    }
    const RecipeFilter& f_;
    double pitch_, rate_;
    size_t frames_;
    Biquad biquad_;
    double onePole_ = 0, low_ = 0;
};

// Softens the steps of saw and square waves that would otherwise alias.
double PolyBlep(double t, double dt) {
    // t is the phase in 0..1 and dt its step per sample. The result differs from zero only within
    // one step of the wrap: it climbs from 0 to 1 just before it, jumps to -1 and returns to 0
    // after it, which rounds off a step of height 2 when subtracted.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

void RenderTone(const RecipeSource& s, double pitch, double rate, std::vector<float>& out) {
    const double n = static_cast<double>(out.size());
    double phase = 0, dt = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        // Glides and vibrato move slowly: the pitch is worked out at a control rate.
        if (i % kControlEvery == 0) {
            const double u = static_cast<double>(i) / n;
            double f = s.freq;
            if (s.freqEnd) f = s.glideLinear ? f + (*s.freqEnd - f) * u : Glide(f, *s.freqEnd, u);
            if (s.vibratoDepth > 0)
                f *= std::exp2(s.vibratoDepth / 12 * std::sin(kTwoPi * s.vibratoRate * i / rate));
            // Half a cycle per sample is the highest pitch the sample rate can hold; the cap also
            // keeps the phase from skipping whole cycles.
            dt = std::min(f * pitch / rate, 0.5);
        }
        double v;
        switch (s.wave) {
            case RecipeSource::Wave::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case RecipeSource::Wave::Square:
                // The square has two steps per cycle, up at phase 0 and down at 0.5, so the
                // correction is added at one and subtracted, half a cycle shifted, at the other.
                v = (phase < 0.5 ? 1 : -1) + PolyBlep(phase, dt) -
                    PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
                break;
            case RecipeSource::Wave::Saw:
                v = 2 * phase - 1 - PolyBlep(phase, dt);
                break;
            default:
                // Starts at 0 and rises, like the sine: phase 0 gives 0, 0.25 gives 1, 0.5 gives 0
                // and 0.75 gives -1.
                v = 1 - 4 * std::abs(std::fmod(phase + 0.25, 1.0) - 0.5);
                break;
        }
        out[i] = static_cast<float>(v);
        // The phase is summed step by step rather than computed from i, so a change of pitch bends
        // the wave without a jump.
        phase += dt;
        phase -= std::floor(phase);
    }
}

void RenderNoise(const RecipeSource& s, Rng& rng, std::vector<float>& out) {
    double b0 = 0, b1 = 0, b2 = 0;
    // Noise takes no pitch: semitone offsets and variant spread reach it only through the layer's
    // filters.
    for (float& o : out) {
        const double w = rng.Signed();
        switch (s.color) {
            case RecipeSource::Color::White:
                o = static_cast<float>(w);
                break;
            case RecipeSource::Color::Pink:  // a three-pole approximation of a -3 dB/octave slope
                b0 = 0.99765 * b0 + w * 0.0990460;
                b1 = 0.96300 * b1 + w * 0.2965164;
                b2 = 0.57000 * b2 + w * 1.0526913;
                o = static_cast<float>((b0 + b1 + b2 + w * 0.1848) * 0.25);
                break;
            case RecipeSource::Color::Brown:  // leaky integral of white noise
                // The division by 1.02 lets old noise fade, so the sum stays within -1..1 where a
                // plain running sum would wander off.
                b0 = (b0 + 0.02 * w) / 1.02;
                o = static_cast<float>(b0 * 3.5);
                break;
        }
    }
}

void RenderPulses(const RecipeSource& s, double pitch, double rate, Rng& rng,
                  std::vector<float>& out) {
    const double n = static_cast<double>(out.size());
    // Pulses are added to the buffer, so it must arrive filled with zeros. The position keeps its
    // fraction between pulses, so rounding to whole samples does not pull the rate off.
    double next = 0;  // in samples
    while (next < n) {
        const size_t i = static_cast<size_t>(next);
        const double u = next / n;
        const double r = (s.rateEnd ? Glide(s.rate, *s.rateEnd, u) : s.rate) * pitch;
        if (s.random) {
            out[i] += static_cast<float>(0.2 + 0.8 * rng.Uniform());
            // Exponentially distributed gaps make the pulses independent of one another, with a
            // mean of rate / r samples: 4410 for 10 pulses per second at 44100 Hz. Taking 1 -
            // Uniform() keeps the logarithm away from zero.
            next += -std::log(1 - rng.Uniform()) * rate / r;
        } else {
            out[i] += 1;
            next += rate / r * (1 + s.jitter * rng.Signed());
        }
        // Moves on by at least one sample, so the loop ends and no sample gets two pulses, however
        // high the rate.
        next = std::max(next, static_cast<double>(i + 1));
    }
}

// Formants (F1, F2, F3 in Hz) of a low voice.
struct Vowel {
    char name;
    std::array<double, 3> f;
};
constexpr Vowel kVowels[] = {{'a', {730, 1090, 2440}},
                             {'e', {530, 1840, 2480}},
                             {'i', {270, 2290, 3010}},
                             {'o', {570, 840, 2410}},
                             {'u', {300, 870, 2240}}};

// A letter outside the table sounds as 'a'.
std::array<double, 3> VowelFormants(char c) {
    for (const Vowel& v : kVowels)
        if (v.name == c) return v.f;
    return kVowels[0].f;
}

// Syllables of babble: a buzz of pulses through three formant band passes. Pitch and vowel
// are held per syllable (sample and hold) and glide there quickly, as speech does.
void RenderVoice(const RecipeSource& s, double pitch, double rate, Rng& rng,
                 std::vector<float>& out) {
    constexpr std::array<double, 3> kBandwidth = {90, 110, 160};
    constexpr std::array<double, 3> kLevel = {1.0, 0.6, 0.35};
    const double glide = 1 - std::exp(-1 / (0.03 * rate));  // 30 ms to settle
    // The formants move once per control step, the pitch on every sample. Compounding the
    // per-sample glide over 16 samples makes both approach their targets at the same speed.
    const double formantGlide = 1 - std::pow(1 - glide, static_cast<double>(kControlEvery));
    std::array<Biquad, 3> formant;
    std::array<double, 3> f = VowelFormants(s.vowels[0]), target = f;
    double f0 = s.pitch * pitch, f0Target = f0;
    double syllableLeft = 0, syllableLength = 1, loud = 0;
    // Starting at 1 fires the first pulse on the first sample.
    double pulsePhase = 1, pulseAmp = 1;
    for (size_t i = 0; i < out.size(); ++i) {
        if (syllableLeft <= 0) {
            // Syllables last 0.7 to 1.3 times the mean: at 5 per second and 44100 Hz the mean is
            // 8820 samples, the range 6174 to 11466. Pitch is drawn within 3 semitones either side
            // of the base.
            syllableLength = rate / s.syllableRate * (0.7 + 0.6 * rng.Uniform());
            syllableLeft = syllableLength;
            loud = rng.Uniform() < s.pause ? 0 : 0.6 + 0.4 * rng.Uniform();
            const char v = s.vowels[static_cast<size_t>(rng.Uniform() * s.vowels.size())];
            target = VowelFormants(v);
            f0Target = s.pitch * pitch * std::exp2(rng.Signed() * 3 / 12);
        }
        f0 += (f0Target - f0) * glide;
        if (i % kControlEvery == 0) {
            for (size_t k = 0; k < 3; ++k) {
                f[k] += (target[k] - f[k]) * formantGlide;
                const double fk = std::min(f[k] * s.formantShift, rate * 0.45);
                // Centre frequency over bandwidth is the filter's q, so each formant keeps its
                // width in Hz wherever it moves.
                formant[k].Set(RecipeFilter::Type::Bandpass, fk, fk / kBandwidth[k], rate);
            }
        }
        // Pulses scaled so that their harmonics come out near unit level after the formants.
        double x = 0;
        pulsePhase += f0 / rate;
        if (pulsePhase >= 1) {
            // Subtracting the period instead of resetting to zero keeps the fraction left over, so
            // the pitch stays true. Roughness makes the next period up to 30% longer or shorter.
            pulsePhase -= 1 + s.roughness * 0.3 * rng.Signed();
            pulseAmp = 1 - s.roughness * 0.6 * rng.Uniform();
            // A lower pitch means fewer pulses and less energy, so each pulse grows with the
            // period: at 120 Hz and 44100 Hz it is 61.25 times pulseAmp.
            x = pulseAmp * rate / (6 * f0);
        }
        x += 0.02 * rng.Signed();  // breath
        double y = 0;
        for (size_t k = 0; k < 3; ++k) y += kLevel[k] * formant[k].Process(x);
        // Half a sine over the syllable, from silence to silence, hides the jumps in loudness
        // between syllables. The square root keeps the middle fuller, and the max guards it
        // against a rounding below zero.
        const double shape = std::sin(std::numbers::pi * (1 - syllableLeft / syllableLength));
        out[i] = static_cast<float>(y * loud * std::sqrt(std::max(shape, 0.0)));
        --syllableLeft;
    }
}

double Envelope(const RecipeEnvelope& e, double t, double length) {
    switch (e.type) {
        case RecipeEnvelope::Type::Flat:
            return 1;
        case RecipeEnvelope::Type::Exp:
            if (t < e.attack) return t / e.attack;
            return std::exp(-6.907755 * (t - e.attack) / e.decay);  // ln(1000): -60 dB
        case RecipeEnvelope::Type::Adsr: {
            double v = e.sustain;
            if (t < e.attack)
                v = t / e.attack;
            else if (t < e.attack + e.decay)
                v = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
            // The release is counted back from the end and multiplies whatever level the other
            // stages reached, so it may overlap them. With length 1 and release 0.2, t = 0.9
            // halves the level.
            if (e.release > 0) v *= std::clamp((length - t) / e.release, 0.0, 1.0);
            return v;
        }
    }
    return 1;
}

// One sounding of a layer, `frames` long, in mono.
std::vector<float> RenderLayer(const RecipeLayer& l, double pitch, double rate, size_t frames,
                               Rng& rng) {
    std::vector<float> buf(frames, 0.0f);
    switch (l.source.type) {
        case RecipeSource::Type::Tone:
            RenderTone(l.source, pitch, rate, buf);
            break;
        case RecipeSource::Type::Noise:
            RenderNoise(l.source, rng, buf);
            break;
        case RecipeSource::Type::Pulses:
            RenderPulses(l.source, pitch, rate, rng, buf);
            break;
        case RecipeSource::Type::Voice:
            RenderVoice(l.source, pitch, rate, rng, buf);
            break;
    }
    // Each stage keeps a reference to its RecipeFilter, so the layer must outlive this vector. The
    // stages are new for every sounding, so no filter state leaks from one repeat into the next.
    std::vector<FilterStage> filters;
    for (const RecipeFilter& f : l.filters) filters.emplace_back(f, pitch, rate, frames);
    const double length = static_cast<double>(frames) / rate;
    // Dividing by tanh(drive) keeps an input of 1 at 1 while quieter parts are lifted: with drive
    // 2, 0.5 becomes about 0.79.
    const double driveNorm = l.drive > 0 ? std::tanh(l.drive) : 1;
    // Steps per unit of level: 3 bits give 4, so 0.3 is rounded to 0.25.
    const double levels = l.crushBits > 0 ? std::exp2(l.crushBits - 1) : 0;
    // Starting at 1 makes the sample-and-hold take the first sample at once instead of holding
    // silence.
    double holdPhase = 1, held = 0;
    for (size_t i = 0; i < frames; ++i) {
        double x = buf[i] * Envelope(l.envelope, static_cast<double>(i) / rate, length);
        for (FilterStage& f : filters) x = f.Process(x, i);
        if (l.drive > 0) x = std::tanh(l.drive * x) / driveNorm;
        if (l.crushRate > 0) {
            holdPhase += l.crushRate / rate;
            if (holdPhase >= 1) held = x, holdPhase -= std::floor(holdPhase);
            x = held;
        }
        if (levels > 0) x = std::round(x * levels) / levels;
        buf[i] = static_cast<float>(x * l.gain);
    }
    return buf;
}

AudioClip::Rendering Failed(std::string error) {
    return {{}, std::move(error)};
}

size_t FramesOf(const ClipRecipe& r) {
    // RenderLater announces this count before the samples exist and Mix produces it, so both must
    // use this function. A clip has at least one frame.
    return std::max<size_t>(1, static_cast<size_t>(std::lround(r.length * r.sampleRate)));
}

AudioClip::Rendering Mix(const ClipRecipe& r, int variant) {
    const double rate = r.sampleRate;
    const size_t frames = FramesOf(r);
    // A loop renders a tail past its end that is faded into its head.
    const size_t tail = r.loop ? std::min(frames / 4, static_cast<size_t>(rate / 2)) : 0;
    const size_t span = frames + tail;
    const size_t ch = static_cast<size_t>(r.channels);
    // Layers that run to the end go to the sustained bus, which has room for the tail and is
    // cross-faded. Timed layers have their own bus because they already wrap round the seam, and
    // the fade would cut into them.
    std::vector<double> sustained(span * ch, 0.0), timed(frames * ch, 0.0);

    for (size_t li = 0; li < r.layers.size(); ++li) {
        const RecipeLayer& l = r.layers[li];
        Rng varyRng(SeedFor(r.seed, static_cast<uint64_t>(variant), li, 0xFFFF));
        // Drawn once per layer, so all its repeats share the variation: vary 0.05 gives a factor
        // between 0.95 and 1.05.
        const double varied = 1 + r.vary * varyRng.Signed();
        // The squares of the two gains add up to 1, so loudness holds across the pan; the centre
        // gives 0.707 to each side. There are two entries, so a clip may have one or two channels.
        const double angle = (l.pan + 1) * std::numbers::pi / 4;
        const std::array<double, 2> pan =
            ch == 1 ? std::array<double, 2>{1, 0}
                    : std::array<double, 2>{std::cos(angle), std::sin(angle)};
        // Layers without a length of their own go on to the end (round the seam of a loop);
        // timed ones are cut at the end, or wrap round to the start in a loop.
        const bool toEnd = l.length <= 0;
        double gain = 1;
        for (int k = 0; k < l.repeat.count; ++k, gain *= l.repeat.gainStep) {
            Rng rng(SeedFor(r.seed, static_cast<uint64_t>(variant), li, static_cast<uint64_t>(k)));
            const double at = l.start + k * l.repeat.interval + l.repeat.jitter * rng.Uniform();
            const size_t first = static_cast<size_t>(std::lround(at * rate));
            // Goes on instead of stopping, because with jitter a later repeat can still start
            // inside the clip.
            if (first >= frames) continue;
            const size_t n =
                toEnd ? span - first : static_cast<size_t>(std::lround(l.length * rate));
            double pitch = varied;
            if (!l.repeat.semitones.empty())
                pitch *= std::exp2(
                    l.repeat.semitones[static_cast<size_t>(k) % l.repeat.semitones.size()] / 12);
            const std::vector<float> mono = RenderLayer(l, pitch, rate, n, rng);
            for (size_t i = 0; i < n; ++i) {
                size_t at_i = first + i;
                std::vector<double>* into = &sustained;
                if (!toEnd) {
                    if (at_i >= frames && !r.loop) break;
                    // In a 44100-frame loop, frame 44200 lands on frame 100.
                    at_i %= frames;
                    into = &timed;
                }
                for (size_t c = 0; c < ch; ++c) (*into)[at_i * ch + c] += mono[i] * gain * pan[c];
            }
        }
    }

    std::vector<float> out(frames * ch);
    for (size_t i = 0; i < frames; ++i) {
        for (size_t c = 0; c < ch; ++c) {
            double v = sustained[i * ch + c];
            if (i < tail) {  // equal-power cross-fade of the tail into the head
                // At the start of the clip the tail is nearly all that is heard, and it continues
                // what the last frame played, so the seam is smooth. By the end of the fade the
                // head has taken over.
                const double u = (static_cast<double>(i) + 0.5) / static_cast<double>(tail);
                v = v * std::sin(u * std::numbers::pi / 2) +
                    sustained[(frames + i) * ch + c] * std::cos(u * std::numbers::pi / 2);
            }
            out[i * ch + c] = static_cast<float>(v + timed[i * ch + c]);
        }
    }
    if (!r.loop) {  // a short fade keeps a cut-off layer from clicking at the end
        // At 44100 Hz this is 220 frames; the very last frame is multiplied by zero.
        const size_t fade = std::min(frames, static_cast<size_t>(rate * 0.005));
        for (size_t i = 0; i < fade; ++i)
            for (size_t c = 0; c < ch; ++c)
                out[(frames - 1 - i) * ch + c] *= static_cast<float>(i) / static_cast<float>(fade);
    }

    float peak = 0;
    for (float v : out) {
        // Tested before the max, because std::max(peak, NaN) would return peak and hide the bad
        // sample.
        if (!std::isfinite(v)) return Failed(fmt::format("{}: the mix is not a number", r.source));
        peak = std::max(peak, std::abs(v));
    }
    const float scale = peak > 0 ? static_cast<float>(r.peak ? *r.peak / peak : r.gain) : 0;
    if (peak * scale == 0) return Failed(fmt::format("{}: the mix is silent", r.source));
    // The small margin lets a mix scaled to a peak of exactly 1 pass despite float rounding.
    if (peak * scale > 1.0001f)
        return Failed(fmt::format(
            "{}: the mix peaks at {:.3f}, above full scale: lower the gains or set a peak",
            r.source, peak * scale));
    for (float& v : out) v *= scale;
    return {std::move(out), {}};
}

}  // namespace

ClipResult ClipSynth::Render(const ClipRecipe& recipe, int variant, std::string clipName) {
    AudioClip::Rendering mixed = Mix(recipe, variant);
    if (!mixed.error.empty()) return ClipResult::Fail(std::move(mixed.error));
    return {std::make_shared<AudioClip>(std::move(clipName), recipe.sampleRate, recipe.channels,
                                        std::move(mixed.samples)),
            {}};
}

std::shared_ptr<AudioClip> ClipSynth::RenderLater(ClipRecipe recipe, int variant,
                                                  std::string clipName) {
    // These are read before the call because the recipe is moved into the lambda, and the order in
    // which arguments are evaluated is not fixed. The lambda owns its recipe, so the render does
    // not depend on the caller's copy.
    const int rate = recipe.sampleRate, channels = recipe.channels;
    const size_t frames = FramesOf(recipe);
    return std::make_shared<AudioClip>(
        std::move(clipName), rate, channels, frames,
        [recipe = std::move(recipe), variant] { return Mix(recipe, variant); });
}

std::shared_ptr<AudioClip> ClipSynth::RenderAhead(ClipRecipe recipe, int variant,
                                                  std::string clipName) {
    auto clip = RenderLater(std::move(recipe), variant, std::move(clipName));
    clip->RenderAhead();
    return clip;
}

}  // namespace hw
