/*
 * Loads a PNG from disk into a shared Texture, checking in order of cost: file size, then image
 * header, then pixels. A step that fails stores a message starting with the path in `error` and
 * returns null; on success `error` is left as it was. The whole file is read into memory first,
 * because the decoder is built without file access.
 */
#include "platform/render/PngReader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

// Private to this file, so another user of the decoder cannot clash with it.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

namespace hw {

namespace {
// 16,777,216 bytes, which also keeps the casts of the byte count to int in range.
constexpr std::streamoff kMaxFileBytes = 16 << 20;
constexpr int kMaxSide = 4096;
}  // namespace

std::shared_ptr<Texture> PngReader::ReadFile(const std::string& path, const std::string& name,
                                             std::string& error) {
    // Opened at the end, so that tellg gives the file size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return error = path + ": cannot be read", nullptr;
    const std::streamoff size = in.tellg();
    // A failed tellg returns -1 and is refused here together with an empty file.
    if (size <= 0 || size > kMaxFileBytes)
        return error = path + ": not a PNG of at most 16 MB", nullptr;
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return error = path + ": cannot be read", nullptr;

    int w = 0, h = 0, channels = 0;
    // Reads only the header, so an oversized image is refused before memory for its pixels is
    // taken.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels))
        return error = path + ": not a PNG image (" + stbi_failure_reason() + ")", nullptr;
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide)
        return error = path + ": images are at most 4096 pixels a side", nullptr;
    unsigned char* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return error = path + ": " + stbi_failure_reason(), nullptr;

    // PNG rows run top down; textures keep the bottom row first.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> rgba(row * static_cast<size_t>(h));
    // With h = 3, source row 0 lands in row 2 and source row 2 in row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(&rgba[static_cast<size_t>(h - 1 - y) * row],
                    data + static_cast<size_t>(y) * row, row);
    stbi_image_free(data);
    return std::make_shared<Texture>(name, w, h, std::move(rgba));
}

}  // namespace hw
