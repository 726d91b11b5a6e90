/*
 * Turns a clip name into a clip by trying files in the audio folder, and lists the names that
 * folder offers. Load, LoadAhead and LoadLater share one search in Find and differ only in when a
 * recipe is rendered; a WAV file is read at once in each case. The asset loader picks between the
 * last two by whether the World is headless.
 */
#include "platform/audio/AudioClips.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <system_error>

#include "platform/audio/ClipSynth.h"
#include "platform/audio/RecipeParser.h"
#include "platform/audio/WavReader.h"
#include "platform/core/World.h"

namespace hw {

namespace {

// Find passes a variant of at least 1, so only the upper bound is checked here. For a delayed
// render the recipe is moved into the call, since the local result is gone by the time the samples
// are made.
ClipResult FromRecipe(const std::filesystem::path& file, int variant, const std::string& name,
                      AudioClips::When when) {
    RecipeResult r = RecipeParser::ReadFile(file);
    if (!r) return ClipResult::Fail(r.error);
    if (variant > r.recipe->variants)
        return ClipResult::Fail(fmt::format("{}: clip '{}' asks for variant {}, the recipe has {}",
                                            file.string(), name, variant, r.recipe->variants));
    switch (when) {
        case AudioClips::When::Now:
            return ClipSynth::Render(*r.recipe, variant, name);
        case AudioClips::When::Ahead:
            return {ClipSynth::RenderAhead(std::move(*r.recipe), variant, name), {}};
        case AudioClips::When::Later:
            break;
    }
    return {ClipSynth::RenderLater(std::move(*r.recipe), variant, name), {}};
}

// The error_code overload makes a missing or unreachable path answer false instead of throwing.
bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

}  // namespace

bool AudioClips::ValidName(std::string_view name) {
    return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

ClipResult AudioClips::Load(const std::filesystem::path& assetsDir, std::string_view clipName) {
    return Find(assetsDir, clipName, When::Now);
}

ClipResult AudioClips::LoadAhead(const std::filesystem::path& assetsDir,
                                 std::string_view clipName) {
    return Find(assetsDir, clipName, When::Ahead);
}

ClipResult AudioClips::LoadLater(const std::filesystem::path& assetsDir,
                                 std::string_view clipName) {
    return Find(assetsDir, clipName, When::Later);
}

ClipResult AudioClips::Find(const std::filesystem::path& assetsDir, std::string_view clipName,
                            When when) {
    const std::string name(clipName);
    if (!ValidName(name))
        return ClipResult::Fail(fmt::format(
            "audio clip name '{}' is not valid: use 1 to 128 letters, digits, '_' or '-'", name));
    const std::filesystem::path audioDir = assetsDir / "audio";
    const auto wav = audioDir / (name + ".wav");
    if (IsFile(wav)) return WavReader::ReadFile(wav, name);
    const auto recipe = audioDir / (name + ".json");
    // An exact recipe name means variant 1. It is tried before the name is split, so a recipe file
    // "step_2.json" wins over variant 2 of "step.json".
    if (IsFile(recipe)) return FromRecipe(recipe, 1, name, when);
    std::string tried = fmt::format("{}, {}", wav.string(), recipe.string());
    // Splits at the last underscore: "step_left_3" gives the stem "step_left" and variant 3. A
    // name that ends in an underscore has no digits to read and is not split.
    if (const size_t cut = name.rfind('_'); cut != std::string::npos && cut + 1 < name.size()) {
        int variant = 0;
        const char* digits = name.data() + cut + 1;
        const char* end = name.data() + name.size();
        auto [p, ec] = std::from_chars(digits, end, variant);
        // All of the rest must be a number of 1 or more that fits an int. Refusing a leading zero
        // gives each variant one spelling: "step_3" is found, "step_03" is not.
        if (ec == std::errc() && p == end && variant >= 1 && digits[0] != '0') {
            const auto stem = audioDir / (name.substr(0, cut) + ".json");
            if (IsFile(stem)) return FromRecipe(stem, variant, name, when);
            tried += ", " + stem.string();
        }
    }
    return ClipResult::Fail(fmt::format("audio clip '{}' not found (tried {})", name, tried));
}

std::vector<std::string> AudioClips::Names(const std::filesystem::path& assetsDir) {
    const std::filesystem::path audioDir = assetsDir / "audio";
    // The set sorts the names and merges doubles, such as "step" from both a WAV and a recipe.
    std::set<std::string> names;
    std::error_code ec;
    // With `ec`, a missing audio folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(audioDir, ec)) {
        const auto& path = entry.path();
        const std::string stem = path.stem().string();
        if (!entry.is_regular_file() || !ValidName(stem)) continue;
        if (path.extension() == ".wav") {
            names.insert(stem);
        } else if (path.extension() == ".json") {
            // A broken recipe still lists its own name, so that loading it shows the error.
            RecipeResult r = RecipeParser::ReadFile(path);
            // A recipe "step" with 3 variants is listed as step_1, step_2 and step_3, without the
            // bare name.
            if (!r || r.recipe->variants == 1)
                names.insert(stem);
            else
                for (int v = 1; v <= r.recipe->variants; ++v)
                    names.insert(fmt::format("{}_{}", stem, v));
        }
    }
    return {names.begin(), names.end()};
}

std::shared_ptr<AudioClip> AssetTraits<AudioClip>::Load(World& world, const std::string& name,
                                                        std::string& error) {
    // Scenes name clips long before most of them play (music on a source that waits for its
    // cue): render them on a worker so that loading does not wait for the synthesis. A
    // headless World plays no sound: it renders a clip only when its length is asked.
    ClipResult r = world.headless() ? AudioClips::LoadLater(world.assetsDir(), name)
                                    : AudioClips::LoadAhead(world.assetsDir(), name);
    if (!r) error = r.error;
    return r.clip;
}

}  // namespace hw
