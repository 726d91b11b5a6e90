/*
 * Checks JSON values and converts them to the program's types. Each reader returns true when the
 * value is good or its key is absent, so a default already in `out` survives, and false by way of
 * Fail. Fail keeps the first message only, so a caller may go on reading after a failure and still
 * report the problem that came first. After a failure `out` may already hold the refused value, so
 * the returned flag decides whether it may be used.
 */
#include "platform/render/RecipeReader.h"

#include <cmath>

namespace hw {

bool RecipeReader::Number(const Json& j, const char* key, float& out, float lo, float hi) {
    if (!j.contains(key)) return true;
    const Json& v = j.at(key);
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        return Fail(std::string("'") + key + "' expected a number");
    out = v.get<float>();
    // Both ends are allowed. `out` is already assigned when this fails.
    if (out < lo || out > hi)
        return Fail(std::string("'") + key + "' must lie in " + Range(lo, hi));
    return true;
}

bool RecipeReader::Whole(const Json& j, const char* key, int& out, int lo, int hi) {
    if (!j.contains(key)) return true;
    const Json& v = j.at(key);
    // Goes by how the number is written: 2 passes, 2.0 does not.
    if (!v.is_number_integer()) return Fail(std::string("'") + key + "' expected a whole number");
    // Read in a wider type than int, so that 3000000000 fails the range test instead of wrapping
    // into it.
    const long long n = v.get<long long>();
    if (n < lo || n > hi)
        return Fail(std::string("'") + key + "' must lie in " + std::to_string(lo) + ".." +
                    std::to_string(hi));
    out = static_cast<int>(n);
    return true;
}

bool RecipeReader::Flag(const Json& j, const char* key, bool& out) {
    if (!j.contains(key)) return true;
    if (!j.at(key).is_boolean()) return Fail(std::string("'") + key + "' expected true or false");
    out = j.at(key).get<bool>();
    return true;
}

// Takes the value itself rather than a key, so it suits list elements too; `what` only names it in
// messages.
bool RecipeReader::Point(const Json& v, const std::string& what, Vector2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        return Fail("'" + what + "' expected [x, y]");
    out = {v[0].get<float>(), v[1].get<float>()};
    // Tested after the conversion, because it is the stored floats that must be finite.
    if (!std::isfinite(out.x) || !std::isfinite(out.y)) return Fail("'" + what + "' is not finite");
    return true;
}

bool RecipeReader::PointAt(const Json& j, const char* key, Vector2& out) {
    // An absent key ends the expression before `at` is reached, and counts as success.
    return !j.contains(key) || Point(j.at(key), key, out);
}

bool RecipeReader::PointsAt(const Json& j, const char* key, size_t minCount, size_t maxCount,
                            std::vector<Vector2>& out) {
    if (!j.contains(key)) return true;
    const Json& list = j.at(key);
    if (!list.is_array() || list.size() < minCount || list.size() > maxCount)
        return Fail(std::string("'") + key + "' expected a list of " + std::to_string(minCount) +
                    " to " + std::to_string(maxCount) + " [x, y] points");
    // Filled aside and moved over at the end, so one bad point leaves `out` untouched. The point
    // number in the message counts from 0.
    std::vector<Vector2> points(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const Json& p = list[i];
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
            !std::isfinite(p[0].get<double>()) || !std::isfinite(p[1].get<double>()))
            return Fail(std::string("'") + key + "' point " + std::to_string(i) +
                        " expected [x, y]");
        points[i] = {p[0].get<float>(), p[1].get<float>()};
    }
    out = std::move(points);
    return true;
}

bool RecipeReader::VectorAt(const Json& j, const char* key, Vector3& out) {
    if (!j.contains(key)) return true;
    const Json& v = j.at(key);
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number())
        return Fail(std::string("'") + key + "' expected [x, y, z]");
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    // As in Point, `out` has been written by the time this fails.
    if (!std::isfinite(out.x) || !std::isfinite(out.y) || !std::isfinite(out.z))
        return Fail(std::string("'") + key + "' is not finite");
    return true;
}

bool RecipeReader::ColorValue(const Json& v, const std::string& what, Color& out,
                              float maxChannel) {
    if (!v.is_array() || v.size() < 3 || v.size() > 4)
        return Fail("'" + what + "' expected [r, g, b] or [r, g, b, a]");
    // Alpha starts at 1, so [r, g, b] is opaque.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return Fail("'" + what + "' expected numbers");
        c[i] = v[i].get<float>();
        // A raised maximum does not apply to alpha: with `maxChannel` 4, [2, 1, 0, 1] passes and
        // [1, 1, 1, 2] fails.
        const float hi = i == 3 ? 1.0f : maxChannel;
        // Written as a negated range test so that NaN, which fails every comparison, is refused.
        if (!(c[i] >= 0.0f && c[i] <= hi))
            return Fail("'" + what + "' channels lie in " + Range(0, maxChannel) +
                        (maxChannel != 1 ? ", alpha in 0..1" : ""));
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

bool RecipeReader::ColorAt(const Json& j, const char* key, Color& out, float maxChannel) {
    return !j.contains(key) || ColorValue(j.at(key), key, out, maxChannel);
}

// Expects `j` to be an object, since only object entries have keys.
bool RecipeReader::OnlyKeys(const Json& j, const std::set<std::string>& known,
                            const std::string& owner) {
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!known.contains(it.key())) return Fail(owner + " has no '" + it.key() + "'");
    return true;
}

// Returns false so that a reader can report and leave in one statement. No method here clears
// `error`, so a reader used again still holds its old message.
bool RecipeReader::Fail(std::string what) {
    if (error.empty()) error = std::move(what);
    return false;
}

std::string RecipeReader::Range(float lo, float hi) {
    auto text = [](float v) {
        std::string s = std::to_string(v);
        // to_string writes six decimals: "0.500000" becomes "0.5", and "10.000000" becomes "10."
        // and then "10". The decimal point stops the trimming before it reaches the zeros of the
        // whole part.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    };
    return text(lo) + ".." + text(hi);
}

}  // namespace hw
