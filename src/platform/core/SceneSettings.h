#pragma once
#include <optional>
#include <string>

#include "platform/core/JsonFwd.h"
#include "platform/math/Color.h"

namespace hw {

// The light that reaches every surface: one colour from everywhere ("ambient": [r, g, b]),
// or a hemisphere ("ambient": { "sky": [r, g, b], "ground": [r, g, b] }) whose light comes
// from above in the sky's colour and from below in the ground's, so that a face turned from
// every lamp is dim, not black. `color` is the sky's then.
struct AmbientSettings {
    Color color{0.2f, 0.2f, 0.2f, 1};
    std::optional<Color> ground;  // set: a hemisphere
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
    std::optional<float> detailSampleDistance;  // cells; below 1: no height detail
    std::optional<bool> monotonePartition;      // "partition": "monotone" or "watershed"
};

// A scene file's "settings" block, read once at load.
struct SceneSettings {
    AmbientSettings ambient;
    FogSettings fog;
    NavigationSettings navigation;

    // Reads `block` over the defaults. On a wrong value or an unknown key returns false
    // with `error` naming the field ("settings.fog.density: expected a number").
    static bool Read(const Json& block, SceneSettings& out, std::string& error);
};

}  // namespace hw
