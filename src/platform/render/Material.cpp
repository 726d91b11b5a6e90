/*
 * Keeps named colours, textures and numbers in three separate maps, so one name can hold a value
 * of each kind. Setters write through Put and raise the version even when the value is the same;
 * getters read through Get and never add an entry.
 */
#include "platform/render/Material.h"

namespace hw {

namespace {
template <class Map, class V>
void Put(Map& map, std::string_view name, V value) {
    // The maps compare string views directly, so a std::string is built only for a new name.
    if (auto it = map.find(name); it != map.end())
        it->second = std::move(value);
    else
        map.emplace(std::string(name), std::move(value));
}

template <class Map, class V>
V Get(const Map& map, std::string_view name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}
}  // namespace

Material::Material() {
    // HasColor is therefore true for "_Color" from the start.
    colors_.emplace(kColor, Color::white());
}

void Material::SetColor(std::string_view name, Color c) {
    Put(colors_, name, c);
    ++version_;
}

Color Material::GetColor(std::string_view name) const {
    return Get(colors_, name, Color::clear());
}

bool Material::HasColor(std::string_view name) const {
    return colors_.contains(name);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    Put(textures_, name, std::move(texture));
    ++version_;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    return Get(textures_, name, std::shared_ptr<Texture>());
}

void Material::SetFloat(std::string_view name, float v) {
    Put(floats_, name, v);
    ++version_;
}

float Material::GetFloat(std::string_view name) const {
    return Get(floats_, name, 0.0f);
}

}  // namespace hw
