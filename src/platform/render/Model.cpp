/*
 * Joins the bounds of a model's surfaces and loads models from JSON files in the assets folder.
 * Load checks the name, then the file, then its JSON, and leaves the geometry to ModelRecipe; it
 * returns null at the first step that fails.
 */
#include "platform/render/Model.h"

#include <filesystem>

#include "platform/core/Prefab.h"
#include "platform/core/World.h"
#include "platform/render/ModelRecipe.h"

namespace hw {

Model::Model(std::string name, std::vector<Surface> surfaces)
    : name_(std::move(name)), surfaces_(std::move(surfaces)) {
    bool first = true;
    for (const Surface& s : surfaces_) {
        // A surface without vertices has no real box and would distort the union. `first` is a
        // flag rather than an index test because the leading surfaces may be the skipped ones.
        if (s.mesh.vertices.empty()) continue;
        boundsMin_ = first ? s.mesh.boundsMin : Vector3::Min(boundsMin_, s.mesh.boundsMin);
        boundsMax_ = first ? s.mesh.boundsMax : Vector3::Max(boundsMax_, s.mesh.boundsMax);
        first = false;
    }
}

std::shared_ptr<Model> AssetTraits<Model>::Load(World& world, const std::string& name,
                                                std::string& error) {
    if (!ValidAssetName(name)) {
        error = "\"" + name + "\" is not a mesh name: use 1 to 128 letters, digits, '_' or '-'";
        return nullptr;
    }
    const std::string file =
        (std::filesystem::path(world.assetsDir()) / "meshes" / (name + ".json")).string();
    std::error_code ec;
    // With `ec` a file system error does not throw; it counts as not found.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "mesh \"" + name + "\" not found (tried " + file + ")";
        return nullptr;
    }
    Json j = ReadJsonFile(file, error);
    if (j.is_discarded()) return nullptr;
    return ModelRecipe::Build(world, j, name, file, error);
}

}  // namespace hw
