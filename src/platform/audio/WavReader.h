#pragma once
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

namespace hw {

// Reads RIFF/WAVE files holding 16-bit PCM or 32-bit float samples, mono or stereo. Anything
// else, and every file whose headers disagree with its contents, is an error naming the file.
class WavReader {
public:
    static ClipResult ReadFile(const std::filesystem::path& path, std::string clipName);
    // `source` names the data in error messages (normally the file's path).
    static ClipResult Parse(std::span<const unsigned char> bytes, std::string_view source,
                            std::string clipName);

    // Larger files are refused before they are read: clips are short sounds.
    static constexpr size_t kMaxFileBytes = 64u << 20;
};

}  // namespace hw
