#pragma once
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>
#include "platform/math/Color.h"

namespace hw {

// The light that reaches every surface: one colour today; a hemisphere's sky and ground
// colours will sit beside it.
struct AmbientSettings {
    Color color{0.2f, 0.2f, 0.2f, 1};
};

struct FogSettings {
    Color color{0, 0, 0, 1};
    float density = 0;  // 0: no fog
};

// What a scene asks of its navigation bake; the navigation module's defaults hold for
// whatever it leaves unset.
struct NavigationSettings {
    std::optional<float> agentRadius;
    std::optional<float> agentHeight;
    std::optional<float> maxClimb;
    std::optional<float> maxSlope;  // degrees
    std::optional<float> cellSize;
    std::optional<float> cellHeight;
};

// A scene file's "settings" block, read once at load.
struct SceneSettings {
    AmbientSettings ambient;
    FogSettings fog;
    NavigationSettings navigation;

    // Reads `block` over the defaults. On a wrong value or an unknown key returns false
    // with `error` naming the field ("settings.fog.density: expected a number").
    static bool Read(const nlohmann::json& block, SceneSettings& out, std::string& error);
};

}  // namespace hw
