/*
 * Turns a JSON value into text in two passes. Rounded first copies the tree with its floats
 * rounded, then Write walks the copy and at each level uses the one-line form from Inline if it
 * fits, or breaks the value into one entry a line and recurses. Rounding has to come first, since
 * widths are measured on the text that gets printed.
 */
#include "JsonLayout.h"

#include <cmath>

namespace levelgen {
namespace {

using Json = nlohmann::ordered_json;

Json Rounded(const Json& v) {
    if (v.is_number_float()) return RoundMetres(v.get<double>());
    if (v.is_array()) {
        Json out = Json::array();
        for (const Json& e : v) out.push_back(Rounded(e));
        return out;
    }
    if (v.is_object()) {
        Json out = Json::object();
        for (auto& [k, e] : v.items()) out[k] = Rounded(e);
        return out;
    }
    return v;
}

// One line, with a space after each comma and colon.
std::string Inline(const Json& v) {
    if (v.is_array()) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) s += (i ? ", " : "") + Inline(v[i]);
        return s + "]";
    }
    if (v.is_object()) {
        std::string s = "{";
        bool first = true;
        for (auto& [k, e] : v.items()) {
            s += (first ? "" : ", ") + Json(k).dump() + ": " + Inline(e);
            first = false;
        }
        return s + "}";
    }
    return v.dump();
}

// `used` counts what else shares the line: indent, key and trailing comma. With width 100, a
// top-level entry "name" that is not the last uses 2 + 8 + 1 = 11, leaving 89 bytes for its value.
// Scalars and empty containers stay on one line however long.
void Write(const Json& v, int indent, int used, int width, std::string& out) {
    const std::string one = Inline(v);
    if (static_cast<int>(one.size()) + used <= width || !(v.is_array() || v.is_object()) ||
        v.empty()) {
        out += one;
        return;
    }
    const std::string pad(indent + 2, ' ');
    const bool isObject = v.is_object();
    out += isObject ? "{\n" : "[\n";
    size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        out += pad;
        int lineUsed = static_cast<int>(pad.size());
        if (isObject) {
            const std::string key = Json(it.key()).dump() + ": ";
            out += key;
            lineUsed += static_cast<int>(key.size());
        }
        const bool last = i + 1 == v.size();
        Write(*it, indent + 2, lineUsed + (last ? 0 : 1), width, out);
        out += last ? "\n" : ",\n";
    }
    out += std::string(indent, ' ') + (isObject ? "}" : "]");
}

}  // namespace

// -0.00003 gives round(-0.3) = -0.0, which equals 0 and comes back as 0.0.
double RoundMetres(double v) {
    const double r = std::round(v * 10000.0) / 10000.0;
    return r == 0 ? 0.0 : r;  // no "-0"
}

std::string LayoutJson(const nlohmann::ordered_json& value, int width) {
    std::string out;
    Write(Rounded(value), 0, 0, width, out);
    return out + "\n";
}

}  // namespace levelgen
