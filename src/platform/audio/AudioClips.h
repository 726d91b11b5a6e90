#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hw {

// The clips of one assets folder, by name: <assets>/audio/<name>.wav if there is one, else
// the recipe <name>.json, else variant N of the recipe <stem>.json for a name <stem>_N.
// Each clip is read or synthesised once and then shared.
class AudioClips {
public:
    explicit AudioClips(std::filesystem::path assetsDir);

    // Names come from level files, so only letters, digits, '_' and '-' are taken: a name
    // can never reach outside the audio folder.
    ClipResult Load(std::string_view name);
    // Every name Load can answer: the WAV files, the recipes, and each variant of a recipe
    // that has several; sorted.
    std::vector<std::string> Names() const;

    const std::filesystem::path& audioDir() const { return audioDir_; }
    static bool ValidName(std::string_view name);

private:
    ClipResult LoadUncached(const std::string& name) const;

    std::filesystem::path audioDir_;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> cache_;
};

}  // namespace hw
