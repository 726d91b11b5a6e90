#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/JsonFile.h"

namespace hw {

// assets/project.json: layers, the layer collision matrix, quality levels, input axes and
// the game's settings (addresses, the save password setting). Modules read their own
// blocks from `raw()`.
class ProjectSettings {
public:
    ProjectSettings();
    // Returns an error message, empty on success. A missing file keeps the defaults.
    std::string Load(const std::string& path);

    int NameToLayer(std::string_view name) const;
    const std::string& LayerToName(int layer) const;
    bool LayersCollide(int a, int b) const;
    uint32_t CollisionMask(int layer) const { return collides_[layer & 31]; }
    // Every layer but "Ignore Raycast".
    uint32_t defaultRaycastLayers() const;
    const Json& raw() const { return raw_; }

private:
    std::array<std::string, 32> layerNames_;
    std::array<uint32_t, 32> collides_;
    Json raw_ = Json::object();
};

// Layer names and masks of the current World's project settings.
struct LayerMask {
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace hw
