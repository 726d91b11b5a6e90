#pragma once
#include <string>
#include <vector>
#include "platform/core/JsonFwd.h"

namespace hw {

class ProjectSettings;

// One named block of assets/project.json ("xr", "ads"...). Each Read leaves `out` alone
// when the key is missing, and also when its value has the wrong type (saying so on the
// diagnostic channel), so a module's defaults hold for whatever the file does not set.
class SettingsBlock {
public:
    SettingsBlock(const ProjectSettings& project, std::string name);

    void Read(const char* key, bool& out) const;
    void Read(const char* key, int& out) const;
    void Read(const char* key, double& out) const;  // finite numbers only
    void Read(const char* key, std::string& out) const;
    void Read(const char* key, std::vector<std::string>& out) const;
    void Read(const char* key, std::vector<double>& out) const;

private:
    // Hands the key's value to `take`, which returns false when the value does not fit.
    template <class F>
    void Take(const char* key, const char* expected, F take) const;

    const Json* block_ = nullptr;
    std::string name_;
};

}  // namespace hw
