#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hw {

// Writes RGBA pictures (screenshots) as PNG files, rows top to bottom.
struct PngFile {
    // Returns an error naming the file, empty on success.
    static std::string Write(const std::string& path, int width, int height,
                             const std::vector<uint8_t>& rgba);
};

}  // namespace hw
