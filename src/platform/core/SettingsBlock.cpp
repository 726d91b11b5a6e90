#include "platform/core/SettingsBlock.h"

#include <cmath>
#include <nlohmann/json.hpp>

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

const nlohmann::json* SettingsBlock::Find(const char* key) const {
    if (!block_) return nullptr;
    auto it = block_->find(key);
    return it == block_->end() ? nullptr : &*it;
}

void SettingsBlock::Reject(const char* key, const char* expected) const {
    Log::Diag("project settings: " + name_ + "." + key + " must be " + expected +
              "; keeping the default");
}

void SettingsBlock::Read(const char* key, bool& out) const {
    if (const auto* v = Find(key)) {
        if (v->is_boolean())
            out = v->get<bool>();
        else
            Reject(key, "true or false");
    }
}

void SettingsBlock::Read(const char* key, int& out) const {
    if (const auto* v = Find(key)) {
        if (v->is_number_integer())
            out = v->get<int>();
        else
            Reject(key, "a whole number");
    }
}

void SettingsBlock::Read(const char* key, double& out) const {
    if (const auto* v = Find(key)) {
        if (v->is_number() && std::isfinite(v->get<double>()))
            out = v->get<double>();
        else
            Reject(key, "a number");
    }
}

void SettingsBlock::Read(const char* key, std::string& out) const {
    if (const auto* v = Find(key)) {
        if (v->is_string())
            out = v->get<std::string>();
        else
            Reject(key, "a string");
    }
}

void SettingsBlock::Read(const char* key, std::vector<std::string>& out) const {
    const auto* v = Find(key);
    if (!v) return;
    std::vector<std::string> list;
    if (v->is_array()) {
        for (const auto& e : *v) {
            if (!e.is_string()) return Reject(key, "a list of strings");
            list.push_back(e.get<std::string>());
        }
        out = std::move(list);
    } else {
        Reject(key, "a list of strings");
    }
}

void SettingsBlock::Read(const char* key, std::vector<double>& out) const {
    const auto* v = Find(key);
    if (!v) return;
    std::vector<double> list;
    if (v->is_array()) {
        for (const auto& e : *v) {
            if (!e.is_number() || !std::isfinite(e.get<double>()))
                return Reject(key, "a list of numbers");
            list.push_back(e.get<double>());
        }
        out = std::move(list);
    } else {
        Reject(key, "a list of numbers");
    }
}

}  // namespace hw
