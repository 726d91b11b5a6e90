#include "platform/audio/RecipeParser.h"

#include <fmt/format.h>

#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>
#include <utility>

#include "platform/core/JsonFile.h"

namespace hw {

namespace {

using json = Json;

struct FieldError {
    std::string field;
    std::string what;
};

// One JSON object of a recipe: typed, range-checked reads, each naming its field's path
// when it fails, and a final check that no field was left unread.
class Fields {
public:
    Fields(const json& j, std::string path) : j_(j), path_(std::move(path)) {
        if (!j_.is_object()) throw FieldError{path_.empty() ? "(top)" : path_, "must be an object"};
    }

    std::string Path(std::string_view key) const {
        return path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
    }

    bool Has(const char* key) const { return j_.contains(key); }
    void Require(const char* key) const {
        if (!Has(key)) throw FieldError{Path(key), "is required"};
    }

    const json& Get(const char* key) {
        used_.insert(key);
        return j_.at(key);
    }

    std::optional<double> OptNumber(const char* key, double lo, double hi) {
        if (!Has(key)) return std::nullopt;
        const json& v = Get(key);
        if (!v.is_number()) throw FieldError{Path(key), "must be a number"};
        const double d = v.get<double>();
        if (!(d >= lo && d <= hi))
            throw FieldError{Path(key),
                             fmt::format("must be between {} and {} (got {})", lo, hi, d)};
        return d;
    }

    double Number(const char* key, double def, double lo, double hi) {
        return OptNumber(key, lo, hi).value_or(def);
    }

    double Required(const char* key, double lo, double hi) {
        Require(key);
        return *OptNumber(key, lo, hi);
    }

    int64_t Int(const char* key, int64_t def, int64_t lo, int64_t hi) {
        if (!Has(key)) return def;
        const json& v = Get(key);
        if (!v.is_number_integer()) throw FieldError{Path(key), "must be a whole number"};
        const int64_t i =
            v.is_number_unsigned() && v.get<uint64_t>() > INT64_MAX ? INT64_MAX : v.get<int64_t>();
        if (i < lo || i > hi)
            throw FieldError{Path(key),
                             fmt::format("must be between {} and {} (got {})", lo, hi, v.dump())};
        return i;
    }

    bool Bool(const char* key, bool def) {
        if (!Has(key)) return def;
        const json& v = Get(key);
        if (!v.is_boolean()) throw FieldError{Path(key), "must be true or false"};
        return v.get<bool>();
    }

    std::string String(const char* key, std::string def) {
        if (!Has(key)) return def;
        const json& v = Get(key);
        if (!v.is_string()) throw FieldError{Path(key), "must be a string"};
        return v.get<std::string>();
    }

    template <class E>
    E Choice(const char* key, E def, std::initializer_list<std::pair<const char*, E>> names) {
        if (!Has(key)) return def;
        const std::string s = String(key, "");
        std::string all;
        for (const auto& [name, value] : names) {
            if (s == name) return value;
            all += all.empty() ? name : fmt::format(", {}", name);
        }
        throw FieldError{Path(key), fmt::format("unknown value '{}' (one of: {})", s, all)};
    }

    const json& Array(const char* key) {
        const json& v = Get(key);
        if (!v.is_array()) throw FieldError{Path(key), "must be an array"};
        return v;
    }

    // Every field must have been read by now.
    void Done() const {
        for (const auto& [key, value] : j_.items())
            if (key != "comment" && !used_.count(key)) throw FieldError{Path(key), "unknown field"};
    }

private:
    const json& j_;
    std::string path_;
    std::set<std::string, std::less<>> used_;
};

RecipeSource ParseSource(const json& j, const std::string& path, double nyquist) {
    using T = RecipeSource::Type;
    Fields f(j, path);
    RecipeSource s;
    f.Require("type");
    s.type = f.Choice<T>(
        "type", T::Tone,
        {{"tone", T::Tone}, {"noise", T::Noise}, {"pulses", T::Pulses}, {"voice", T::Voice}});
    switch (s.type) {
        case T::Tone: {
            using W = RecipeSource::Wave;
            s.wave = f.Choice<W>("wave", W::Sine,
                                 {{"sine", W::Sine},
                                  {"square", W::Square},
                                  {"saw", W::Saw},
                                  {"triangle", W::Triangle}});
            s.freq = f.Required("freq", 1, nyquist);
            s.freqEnd = f.OptNumber("freqEnd", 1, nyquist);
            s.glideLinear = f.Choice<bool>("glide", false, {{"exp", false}, {"linear", true}});
            s.vibratoRate = f.Number("vibratoRate", 0, 0, 100);
            s.vibratoDepth = f.Number("vibratoDepth", 0, 0, 24);
            break;
        }
        case T::Noise: {
            using C = RecipeSource::Color;
            s.color = f.Choice<C>("color", C::White,
                                  {{"white", C::White}, {"pink", C::Pink}, {"brown", C::Brown}});
            break;
        }
        case T::Pulses:
            s.rate = f.Required("rate", 0.01, nyquist / 2);
            s.rateEnd = f.OptNumber("rateEnd", 0.01, nyquist / 2);
            s.jitter = f.Number("jitter", 0, 0, 1);
            s.random = f.Bool("random", false);
            break;
        case T::Voice:
            s.pitch = f.Number("pitch", 120, 20, 1000);
            s.syllableRate = f.Number("syllableRate", 5, 0.2, 30);
            s.pause = f.Number("pause", 0, 0, 0.9);
            s.formantShift = f.Number("formantShift", 1, 0.5, 2);
            s.roughness = f.Number("roughness", 0, 0, 1);
            s.vowels = f.String("vowels", "aeiou");
            if (s.vowels.empty() || s.vowels.find_first_not_of("aeiou") != std::string::npos)
                throw FieldError{f.Path("vowels"), "must be letters from \"aeiou\""};
            break;
    }
    f.Done();
    return s;
}

RecipeEnvelope ParseEnvelope(const json& j, const std::string& path) {
    using T = RecipeEnvelope::Type;
    Fields f(j, path);
    RecipeEnvelope e;
    e.type = f.Choice<T>("type", T::Flat, {{"flat", T::Flat}, {"adsr", T::Adsr}, {"exp", T::Exp}});
    if (e.type == T::Adsr) {
        e.attack = f.Number("attack", 0, 0, 60);
        e.decay = f.Number("decay", 0, 0, 60);
        e.sustain = f.Number("sustain", 1, 0, 1);
        e.release = f.Number("release", 0, 0, 60);
    } else if (e.type == T::Exp) {
        e.attack = f.Number("attack", 0, 0, 60);
        e.decay = f.Required("decay", 0.001, 60);
    }
    f.Done();
    return e;
}

RecipeFilter ParseFilter(const json& j, const std::string& path, double nyquist) {
    using T = RecipeFilter::Type;
    Fields f(j, path);
    RecipeFilter r;
    f.Require("type");
    r.type = f.Choice<T>(
        "type", T::Lowpass,
        {{"lowpass", T::Lowpass}, {"highpass", T::Highpass}, {"bandpass", T::Bandpass}});
    r.poles = static_cast<int>(f.Int("poles", 2, 1, 2));
    if (r.poles == 1 && r.type == T::Bandpass)
        throw FieldError{f.Path("poles"), "a band pass needs 2 poles"};
    r.freq = f.Required("freq", 1, nyquist);
    r.freqEnd = f.OptNumber("freqEnd", 1, nyquist);
    r.q = f.Number("q", 0.7071, 0.1, 50);
    f.Done();
    return r;
}

RecipeRepeat ParseRepeat(const json& j, const std::string& path) {
    Fields f(j, path);
    RecipeRepeat r;
    r.count = static_cast<int>(f.Int("count", 1, 1, 1000));
    r.interval = f.Number("interval", 0, 0, 60);
    if (r.count > 1 && r.interval <= 0)
        throw FieldError{f.Path("interval"), "must be above 0 when count is above 1"};
    r.gainStep = f.Number("gainStep", 1, 0, 10);
    r.jitter = f.Number("jitter", 0, 0, 10);
    if (f.Has("semitones")) {
        const json& a = f.Array("semitones");
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string p = fmt::format("{}[{}]", f.Path("semitones"), i);
            if (!a[i].is_number()) throw FieldError{p, "must be a number"};
            const double v = a[i].get<double>();
            if (!(v >= -48 && v <= 48)) throw FieldError{p, "must be between -48 and 48"};
            r.semitones.push_back(v);
        }
    }
    f.Done();
    return r;
}

RecipeLayer ParseLayer(const json& j, const std::string& path, const ClipRecipe& clip) {
    const double nyquist = clip.sampleRate * 0.49;
    Fields f(j, path);
    RecipeLayer l;
    f.Require("source");
    l.source = ParseSource(f.Get("source"), f.Path("source"), nyquist);
    if (f.Has("envelope")) l.envelope = ParseEnvelope(f.Get("envelope"), f.Path("envelope"));
    if (f.Has("filters")) {
        const json& a = f.Array("filters");
        for (size_t i = 0; i < a.size(); ++i)
            l.filters.push_back(
                ParseFilter(a[i], fmt::format("{}[{}]", f.Path("filters"), i), nyquist));
    }
    l.drive = f.Number("drive", 0, 0, 100);
    if (f.Has("crush")) {
        Fields c(f.Get("crush"), f.Path("crush"));
        l.crushBits = static_cast<int>(c.Int("bits", 0, 1, 16));
        l.crushRate = c.Number("rate", 0, 100, clip.sampleRate);
        c.Done();
    }
    l.gain = f.Number("gain", 1, 0, 100);
    l.start = f.Number("start", 0, 0, 60);
    if (l.start >= clip.length)
        throw FieldError{f.Path("start"),
                         fmt::format("must be less than the clip's length ({} s)", clip.length)};
    l.length = f.Number("length", 0, 0, 60);
    l.pan = f.Number("pan", 0, -1, 1);
    if (f.Has("repeat")) l.repeat = ParseRepeat(f.Get("repeat"), f.Path("repeat"));
    f.Done();
    return l;
}

ClipRecipe ParseRecipe(const json& j) {
    Fields f(j, "");
    ClipRecipe r;
    r.sampleRate = static_cast<int>(f.Int("sampleRate", 44100, 8000, 192000));
    r.channels = static_cast<int>(f.Int("channels", 1, 1, 2));
    r.length = f.Required("length", 0.001, 60);
    r.seed = static_cast<uint32_t>(f.Int("seed", 1, 0, UINT32_MAX));
    r.loop = f.Bool("loop", false);
    r.peak = f.OptNumber("peak", 0.001, 1);
    if (r.peak && f.Has("gain")) throw FieldError{"gain", "use either gain or peak, not both"};
    r.gain = f.Number("gain", 1, 0, 100);
    r.variants = static_cast<int>(f.Int("variants", 1, 1, 16));
    r.vary = f.Number("vary", 0, 0, 0.5);
    f.Require("layers");
    const json& layers = f.Array("layers");
    if (layers.empty()) throw FieldError{"layers", "needs at least one layer"};
    for (size_t i = 0; i < layers.size(); ++i)
        r.layers.push_back(ParseLayer(layers[i], fmt::format("layers[{}]", i), r));
    f.Done();
    return r;
}

}  // namespace

RecipeResult RecipeParser::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, fmt::format("{}: cannot open file", path.string())};
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string());
}

RecipeResult RecipeParser::Parse(std::string_view text, std::string_view source) {
    std::string error;
    json j = ParseJsonText(text, std::string(source), error);
    if (j.is_discarded()) return {std::nullopt, error};
    try {
        ClipRecipe r = ParseRecipe(j);
        r.source = std::string(source);
        return {std::move(r), {}};
    } catch (const FieldError& e) {
        return {std::nullopt, fmt::format("{}: {}: {}", source, e.field, e.what)};
    } catch (const json::exception& e) {
        return {std::nullopt, fmt::format("{}: {}", source, e.what())};
    }
}

}  // namespace hw
