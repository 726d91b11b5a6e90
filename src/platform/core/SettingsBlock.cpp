/*
 * Finds one named block of the project settings in the constructor and copies single values out of
 * it on request. Every Read gives Take a lambda that tests the JSON type and assigns only on a
 * match, while Take does the lookup and the reporting. The block is kept as a pointer into the
 * project's JSON, so that JSON must outlive this object and stay in place.
 */
#include "platform/core/SettingsBlock.h"

#include <algorithm>
#include <cmath>

#include "platform/core/JsonFile.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"

namespace hw {

SettingsBlock::SettingsBlock(const ProjectSettings& project, std::string name)
    : name_(std::move(name)) {
    auto it = project.raw().find(name_);
    if (it == project.raw().end()) return;
    if (it->is_object())
        block_ = &*it;
    else
        Log::Diag("project settings: \"" + name_ + "\" must be an object; using defaults");
}

template <class F>
void SettingsBlock::Take(const char* key, const char* expected, F take) const {
    if (!block_) return;
    auto it = block_->find(key);
    // A missing key and a stored value both end here without a message; only a value that `take`
    // refused goes on to the log.
    if (it == block_->end() || take(*it)) return;
    Log::Diag("project settings: " + name_ + "." + key + " must be " + expected +
              "; keeping the default");
}

namespace {
bool FiniteNumber(const Json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

// A list whose every element passes `fits`, converted to T.
template <class T, class Fits>
bool TakeList(const Json& v, std::vector<T>& out, Fits fits) {
    // Every element is tested before `out` is touched, so one bad element keeps the whole default
    // list. An empty list passes and replaces the default with nothing.
    if (!v.is_array() || !std::all_of(v.begin(), v.end(), fits)) return false;
    out = v.get<std::vector<T>>();
    return true;
}
}  // namespace

void SettingsBlock::Read(const char* key, bool& out) const {
    Take(key, "true or false",
         [&](const Json& v) { return v.is_boolean() && (out = v.get<bool>(), true); });
}

void SettingsBlock::Read(const char* key, int& out) const {
    Take(key, "a whole number",
         [&](const Json& v) { return v.is_number_integer() && (out = v.get<int>(), true); });
}

void SettingsBlock::Read(const char* key, double& out) const {
    Take(key, "a number",
         [&](const Json& v) { return FiniteNumber(v) && (out = v.get<double>(), true); });
}

void SettingsBlock::Read(const char* key, std::string& out) const {
    Take(key, "a string",
         [&](const Json& v) { return v.is_string() && (out = v.get<std::string>(), true); });
}

void SettingsBlock::Read(const char* key, std::vector<std::string>& out) const {
    Take(key, "a list of strings", [&](const Json& v) {
        return TakeList(v, out, [](const Json& e) { return e.is_string(); });
    });
}

void SettingsBlock::Read(const char* key, std::vector<double>& out) const {
    Take(key, "a list of numbers", [&](const Json& v) { return TakeList(v, out, FiniteNumber); });
}

}  // namespace hw
