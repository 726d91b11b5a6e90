#pragma once
#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace hw {

// Reads a PNG file into a texture (bottom row first). Refuses files over 16 MB and images
// over 4096 pixels a side.
class PngReader {
public:
    static std::shared_ptr<Texture> ReadFile(const std::string& path, const std::string& name,
                                             std::string& error);
};

}  // namespace hw
