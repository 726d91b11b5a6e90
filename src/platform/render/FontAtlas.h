#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace hw {

// One font baked once into an alpha atlas (Latin-1 and the common typographic marks),
// scaled to any size when drawn. Coordinates are y down, in pixels of a size-1 font.
class FontAtlas {
public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    struct Glyph {
        float x0, y0, x1, y1;  // quad relative to the pen on the baseline
        float s0, t0, s1, t1;  // atlas coordinates, 0..1
        float advance;
    };

    // Returns an error naming the file, empty on success.
    std::string Load(const std::string& path = kDefaultFont);
    bool loaded() const { return !pixels_.empty(); }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    // The glyph for a code point; characters the atlas lacks draw as '?'.
    const Glyph& Find(char32_t codePoint) const;
    float Kerning(char32_t left, char32_t right) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative: below the baseline
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::vector<uint8_t> fontData_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> kerning_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

}  // namespace hw
