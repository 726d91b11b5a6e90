#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace hw {

// The named shading properties of one renderer: colours ("_Color", "_EmissionColor"),
// textures ("_MainTex") and numbers. Every renderer owns its own instance, so changing
// one lamp's glow leaves the others alone.
class Material {
public:
    static constexpr const char* kColor = "_Color";
    static constexpr const char* kEmissionColor = "_EmissionColor";
    static constexpr const char* kMainTex = "_MainTex";

    Material();

    void SetColor(std::string_view name, Color c);
    // Transparent black for a colour never set.
    Color GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    // Null for a texture never set.
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;  // 0 for a number never set

    Color color() const { return GetColor(kColor); }
    void SetColor(Color c) { SetColor(kColor, c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTex, std::move(t)); }

    // Everything set, for the back end.
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, std::shared_ptr<Texture>, std::less<>>& textures() const {
        return textures_;
    }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    // Grows with every change, so a back end can tell when to refresh its copy.
    uint64_t version() const { return version_; }

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, float, std::less<>> floats_;
    uint64_t version_ = 1;
};

}  // namespace hw
