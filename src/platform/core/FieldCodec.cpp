/*
 * Holds the number checks behind the field codecs, which return false with the reason in error,
 * and makes the type names that their messages show.
 */
#include "platform/core/FieldCodec.h"

#include "platform/core/JsonFile.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace hw {

std::string DemangledName(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : mangled;
    // __cxa_demangle allocates with malloc, so the buffer is freed here, after the copy into name;
    // on failure it is null, which free accepts.
    std::free(d);
    // Shown to level designers: drop the namespaces.
    if (size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

std::string DemangledName(const std::type_info& type) {
    return DemangledName(type.name());
}

namespace detail {

bool ReadInt(const Json& j, int& out, std::string& error) {
    // 3.0 is held as a floating-point number and so is refused, although its value is whole.
    if (!j.is_number_integer()) return error = "expected a whole number", false;
    if (!JsonIntInRange(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), out))
        return error = j.dump() + " is out of range for a whole number", false;
    return true;
}

bool ReadFloat(const Json& j, float& out, std::string& error) {
    if (!j.is_number()) return error = "expected a number", false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
        return error = j.dump() + " is out of range for a number", false;
    out = static_cast<float>(d);
    return true;
}

// Length and kinds are checked before anything is written to out, which must have room for
// maxCount floats. A shorter list leaves the remaining slots alone: [1, 0, 0] read for a color
// keeps the alpha of 1 set beforehand. A range error can come midway: [1, 1e39] fails with the 1
// already stored.
bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, std::string& error) {
    bool ok = j.is_array() && j.size() >= minCount && j.size() <= maxCount;
    for (size_t i = 0; ok && i < j.size(); ++i) ok = j[i].is_number();
    if (!ok) {
        error = minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                     : "expected a list of " + std::to_string(minCount) + " to " +
                                           std::to_string(maxCount) + " numbers";
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i)
        if (!ReadFloat(j[i], out[i], error)) return false;
    return true;
}

std::string PathOf(const GameObject& go) {
    return go.path();
}

}  // namespace detail
}  // namespace hw
