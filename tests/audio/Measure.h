#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/audio/AudioClip.h"

// Numbers that stand in for listening: levels, pitch by zero crossings, brightness.
namespace measure {

// Channel `ch` of frames [from, to) as doubles; `to` is clamped to the clip.
inline std::vector<double> Span(const hw::AudioClip& c, double fromSec, double toSec, int ch = 0) {
    const size_t a = static_cast<size_t>(std::lround(fromSec * c.sampleRate()));
    const size_t b = std::min(c.frames(), static_cast<size_t>(std::lround(toSec * c.sampleRate())));
    std::vector<double> v;
    for (size_t i = a; i < b; ++i) v.push_back(c.Sample(i, ch));
    return v;
}

inline double Peak(const std::vector<double>& v) {
    double p = 0;
    for (double x : v) p = std::max(p, std::abs(x));
    return p;
}

inline double Rms(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x * x;
    return v.empty() ? 0 : std::sqrt(s / static_cast<double>(v.size()));
}

// Sign changes per second: twice the frequency of a steady tone.
inline double CrossingsPerSecond(const std::vector<double>& v, int sampleRate) {
    int n = 0;
    for (size_t i = 1; i < v.size(); ++i) n += (v[i - 1] < 0) != (v[i] < 0);
    return n * static_cast<double>(sampleRate) / static_cast<double>(v.size());
}

// RMS of the first difference over RMS: about 1.41 for white noise, near 0 for deep bass.
inline double Brightness(const std::vector<double>& v) {
    std::vector<double> d;
    for (size_t i = 1; i < v.size(); ++i) d.push_back(v[i] - v[i - 1]);
    return Rms(d) / Rms(v);
}

// Largest step between neighbouring samples of channel `ch`.
inline double MaxStep(const hw::AudioClip& c, int ch = 0) {
    double m = 0;
    for (size_t i = 1; i < c.frames(); ++i)
        m = std::max(m, static_cast<double>(std::abs(c.Sample(i, ch) - c.Sample(i - 1, ch))));
    return m;
}

}  // namespace measure
