#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AssetCache.h"
#include "platform/math/Color.h"
#include "platform/render/Mesh.h"

namespace hw {

// A model of several parts drawn by one MeshRenderer ("mesh:NAME", assets/meshes/NAME.json,
// see ModelRecipe). Parts that look alike (colour and glow) share one surface,
// so a model draws once per look, not once per part.
class Model {
public:
    struct Surface {
        Mesh mesh;
        Color color = Color::white();     // as authored (sRGB), alpha included
        Color emission = Color::black();  // as authored
    };

    Model(std::string name, std::vector<Surface> surfaces);

    const std::string& name() const { return name_; }
    const std::vector<Surface>& surfaces() const { return surfaces_; }
    // Around every surface, in the model's space.
    Vector3 boundsMin() const { return boundsMin_; }
    Vector3 boundsMax() const { return boundsMax_; }

private:
    std::string name_;
    std::vector<Surface> surfaces_;
    Vector3 boundsMin_, boundsMax_;
};

template <>
struct AssetTraits<Model> {
    static constexpr const char* kPrefix = "mesh";
    static std::shared_ptr<Model> Load(World& world, const std::string& name, std::string& error);
};

}  // namespace hw
