#include "platform/render/PngFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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
    // Encoded in memory and written by us, because the library's own file writer does not
    // check its writes: a full disk would leave an empty file reported as written.
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &size);
    if (!png) return path + ": the picture could not be encoded";
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    bool ok = f && std::fwrite(png, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size);
    int err = errno;
    if (f && std::fclose(f) != 0) {
        ok = false;
        err = errno;
    }
    STBIW_FREE(png);
    if (!ok) {
        if (f) std::remove(path.c_str());  // no half-written picture left behind
        return path + ": cannot be written" +
               (err ? std::string(" (") + std::strerror(err) + ")" : "");
    }
    return {};
}

}  // namespace hw
