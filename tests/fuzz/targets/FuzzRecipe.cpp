// Asset recipes: the first byte picks the parser (sound, sprite, mesh, animation controller),
// the rest is the recipe text.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/anim/AnimatorController.h"
#include "platform/audio/RecipeParser.h"
#include "platform/core/JsonFile.h"
#include "platform/core/World.h"
#include "platform/render/ModelRecipe.h"
#include "platform/render/SpriteRecipe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const int kind = data[0] % 4;
    if (kind == 0) {
        (void)hw::RecipeParser::Parse(text, "fuzz");
        return 0;
    }
    std::string error;
    nlohmann::json j = hw::ParseJsonText(text, "fuzz", error);
    if (j.is_discarded()) return 0;
    static hw::World world{[] {
        hw::WorldOptions o;
        o.headless = true;
        o.dataDir = "/tmp/hw-fuzz-data";
        return o;
    }()};
    if (kind == 1) {
        // The pixels paint when first read: read them, so the painting is fuzzed too.
        auto texture = hw::SpriteRecipe::Build(j, "fuzz", "fuzz", error);
        if (texture) (void)texture->pixels();
    }
    if (kind == 2) (void)hw::ModelRecipe::Build(world, j, "fuzz", "fuzz", error);
    if (kind == 3) (void)hw::AnimatorController::Parse(world, "fuzz", j, "fuzz", error);
    return 0;
}
