#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hw {

// Finds the clips of an assets folder by name: <assets>/audio/<name>.wav if there is one,
// else the recipe <name>.json, else variant N of the recipe <stem>.json for a name
// <stem>_N. A World keeps each clip it loaded (World::assets, "clip:NAME" fields), so a
// sound is read or synthesised once per run and then shared.
class AudioClips {
public:
    // Names come from level files, so only letters, digits, '_' and '-' are taken: a name
    // can never reach outside the audio folder.
    static ClipResult Load(const std::filesystem::path& assetsDir, std::string_view name);
    // As Load, but a recipe renders on a worker (see ClipSynth::RenderAhead): the clip comes
    // back at once and its first read waits for the samples only if they are not done.
    static ClipResult LoadAhead(const std::filesystem::path& assetsDir, std::string_view name);
    // As Load, but a recipe renders only when the clip's samples or length are first read.
    static ClipResult LoadLater(const std::filesystem::path& assetsDir, std::string_view name);
    // Every name Load can answer: the WAV files, the recipes, and each variant of a recipe
    // that has several; sorted.
    static std::vector<std::string> Names(const std::filesystem::path& assetsDir);
    static bool ValidName(std::string_view name);

    enum class When { Now, Ahead, Later };

private:
    static ClipResult Find(const std::filesystem::path& assetsDir, std::string_view name,
                           When when);
};

}  // namespace hw
