/*
 * Fills the layer names and the collision matrix from a JSON file and answers layer queries from
 * them. The constructor sets usable defaults, and Load changes only what the file mentions,
 * returning at the first error. LayerMask asks the same questions of the current World's settings,
 * so it needs a World.
 */
#include "platform/core/ProjectSettings.h"

#include <filesystem>

#include "platform/core/JsonFile.h"
#include "platform/core/World.h"

namespace hw {

namespace {
const std::pair<int, const char*> kBuiltinLayers[] = {
    {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
}

ProjectSettings::ProjectSettings() {
    for (auto [n, name] : kBuiltinLayers) layerNames_[n] = name;
    // One row per layer, one bit per other layer: all pairs collide until Load clears some.
    collides_.fill(0xFFFFFFFFu);
}

std::string ProjectSettings::Load(const std::string& path) {
    if (!std::filesystem::exists(path)) return {};
    std::string error;
    Json j = ReadJsonFile(path, error);
    if (j.is_discarded()) return error;
    if (!j.is_object()) return path + ": not a JSON object";
    raw_ = j;
    // Names come before "ignoreCollisions", whose pairs may use layers defined here.
    if (auto it = j.find("layers"); it != j.end()) {
        if (!it->is_object()) return path + ": \"layers\" must map names to numbers";
        for (auto& [name, num] : it->items()) {
            int layer = 0;
            if (!JsonIntInRange(num, 0, 31, layer))
                return path + ": layer \"" + name + "\" needs a number from 0 to 31";
            // Replaces a built-in name: {"Sea": 4} makes "Water" unknown.
            layerNames_[layer] = name;
        }
    }
    if (auto it = j.find("ignoreCollisions"); it != j.end()) {
        for (auto& pair : *it) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() ||
                !pair[1].is_string())
                return path + ": \"ignoreCollisions\" takes pairs of layer names";
            int a = NameToLayer(pair[0].get<std::string>());
            int b = NameToLayer(pair[1].get<std::string>());
            if (a < 0 || b < 0) return path + ": unknown layer in \"ignoreCollisions\"";
            // Both rows change so that the matrix stays symmetric: for layers 4 and 8, row 4 loses
            // bit 8 and row 8 loses bit 4.
            collides_[a] &= ~(1u << b);
            collides_[b] &= ~(1u << a);
        }
    }
    return {};
}

int ProjectSettings::NameToLayer(std::string_view name) const {
    for (int i = 0; i < 32; ++i)
        if (!layerNames_[i].empty() && layerNames_[i] == name) return i;
    return -1;
}

const std::string& ProjectSettings::LayerToName(int layer) const {
    // Wraps into 0 to 31, so 33 reads layer 1.
    return layerNames_[layer & 31];
}

bool ProjectSettings::LayersCollide(int a, int b) const {
    return (collides_[a & 31] >> (b & 31)) & 1u;
}

uint32_t ProjectSettings::defaultRaycastLayers() const {
    int ignore = NameToLayer("Ignore Raycast");
    return ignore < 0 ? 0xFFFFFFFFu : ~(1u << ignore);
}

int LayerMask::NameToLayer(std::string_view name) {
    return World::Current()->project().NameToLayer(name);
}

std::string LayerMask::LayerToName(int layer) {
    return World::Current()->project().LayerToName(layer);
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names add nothing; layers 0 and 5 give 0x21.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

}  // namespace hw
