#pragma once
#include <memory>
#include <string>

#include "platform/core/JsonFile.h"
#include "platform/render/Model.h"

namespace hw {

class World;

// Builds a model from its recipe (assets/meshes/NAME.json): a list of parts, each one
// shape placed in the model's space with its own look:
//   { "parts": [
//       { "name": "seat", "shape": "cube", "position": [0, 0.45, 0], "rotation": [0, 0, 0],
//         "scale": [0.44, 0.04, 0.42], "color": [0.42, 0.27, 0.16] },
//       { "shape": "extrude", "outline": [[0, 0], [0.2, 0], [0.2, 0.1]], "depth": 0.03 },
//       { "shape": "lathe", "profile": [[0, 0], [0.05, 0], [0.05, 0.2], [0, 0.2]],
//         "segments": 16, "color": [0.9, 0.9, 1, 0.5], "doubleSided": true } ] }
// Shapes: the built-in meshes by name ("cube", "plane", "quad", "cylinder", "sphere",
// "capsule"), "extrude" (outline: a simple polygon in x-y, depth along z, centred) and
// "lathe" (profile: [radius, height] points turned about y; segments 3..64). Every part
// takes name, position, rotation (Euler degrees), scale (no zero axis), color (sRGB, alpha
// below 1 draws see-through), emission (glow, channels 0..16) and doubleSided.
class ModelRecipe {
public:
    static constexpr size_t kMaxParts = 256;

    // `source` names the recipe in error messages (its file).
    static std::shared_ptr<Model> Build(World& world, const Json& recipe, const std::string& name,
                                        const std::string& source, std::string& error);
};

}  // namespace hw
