#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/ClipRecipe.h"

namespace hw {

// A recipe, or the reason there is none: "<file>: <field>: <what is wrong>".
struct RecipeResult {
    std::optional<ClipRecipe> recipe;
    std::string error;

    explicit operator bool() const { return recipe.has_value(); }
};

// Reads the JSON recipe files of assets/audio. Unknown fields are errors, so that a typing
// mistake in a recipe is reported rather than silently ignored; "comment" is allowed in
// every object.
class RecipeParser {
public:
    static RecipeResult ReadFile(const std::filesystem::path& path);
    // `source` names the text in error messages (normally the file's path).
    static RecipeResult Parse(std::string_view text, std::string_view source);
};

}  // namespace hw
