#include "platform/render/PngFile.h"

#include <cerrno>
#include <cstring>

// Static so that no other user of the library in the program can clash with ours.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace hw {

std::string PngFile::Write(const std::string& path, int width, int height,
                           const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return path + ": no picture to write";
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        return path + ": cannot be written" +
               (errno ? std::string(" (") + std::strerror(errno) + ")" : "");
    return {};
}

}  // namespace hw
