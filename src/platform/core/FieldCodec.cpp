#include "platform/core/FieldCodec.h"

#include <cstdlib>

namespace hw {

std::string DemangledName(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : mangled;
    std::free(d);
    // Shown to level designers: drop the namespaces.
    if (size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

std::string DemangledName(const std::type_info& type) {
    return DemangledName(type.name());
}

namespace detail {

bool ReadFloats(const Json& j, float* out, size_t minCount, size_t maxCount, std::string& error) {
    bool ok = j.is_array() && j.size() >= minCount && j.size() <= maxCount;
    for (size_t i = 0; ok && i < j.size(); ++i) ok = j[i].is_number();
    if (!ok) {
        error = minCount == maxCount ? "expected a list of " + std::to_string(minCount) + " numbers"
                                     : "expected a list of " + std::to_string(minCount) + " to " +
                                           std::to_string(maxCount) + " numbers";
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
    return true;
}

std::string PathOf(const GameObject& go) {
    return go.path();
}

}  // namespace detail
}  // namespace hw
