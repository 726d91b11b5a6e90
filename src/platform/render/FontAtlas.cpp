/*
 * Bakes a fixed set of characters from a TrueType file into one square single-channel image and
 * keeps their measurements for text layout. Load packs the glyphs, then stores quads, advances,
 * line metrics and kerning scaled to a font size of 1, so a caller multiplies by the size it
 * wants. Find and Kerning are plain lookups in those tables, and Find relies on a Load that
 * succeeded.
 */
#include "platform/render/FontAtlas.h"

#include <fstream>
#include <iterator>

// Static so that no other user of the library in the program can clash with ours.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace hw {

namespace {
// Baked large and oversampled so that both captions and big titles stay smooth.
constexpr float kBakeSize = 48;
constexpr int kAtlasSize = 1024;

struct Range {
    char32_t first, last;
};
// Both ends are included, so the first range holds 0x7E - 0x20 + 1 = 95 characters. It must keep
// '?', which Find falls back on.
constexpr Range kRanges[] = {{0x20, 0x7E}, {0xA0, 0xFF}, {0x2010, 0x2027}, {0x20AC, 0x20AC}};

// The left character fills the upper 32 bits, so the pairs AV and VA get different keys.
uint64_t PairKey(char32_t a, char32_t b) {
    return (static_cast<uint64_t>(a) << 32) | b;
}
}  // namespace

std::string FontAtlas::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return path + ": cannot be read";
    // stb_truetype reads from this buffer without copying it, so it has to stay until the kerning
    // has been read.
    fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (fontData_.empty() || !stbtt_InitFont(&info, fontData_.data(), 0))
        return path + ": not a TrueType font";

    std::vector<uint8_t> atlas(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, atlas.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr))
        return path + ": cannot start packing";
    // Must come before packing: it doubles the resolution of each glyph in both directions without
    // changing its measured size.
    stbtt_PackSetOversampling(&pack, 2, 2);
    std::vector<std::vector<stbtt_packedchar>> packed;
    std::vector<stbtt_pack_range> ranges;
    for (const Range& r : kRanges) {
        packed.emplace_back(r.last - r.first + 1);
        stbtt_pack_range pr{};
        pr.font_size = kBakeSize;
        pr.first_unicode_codepoint_in_range = static_cast<int>(r.first);
        pr.num_chars = static_cast<int>(r.last - r.first + 1);
        // This pointer survives later growth of `packed`: moving the inner vectors keeps their
        // buffers in place.
        pr.chardata_for_range = packed.back().data();
        ranges.push_back(pr);
    }
    int ok = stbtt_PackFontRanges(&pack, fontData_.data(), 0, ranges.data(),
                                  static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);
    if (!ok) return path + ": glyphs do not fit the atlas";

    const float unit = 1.0f / kBakeSize;
    for (size_t i = 0; i < ranges.size(); ++i) {
        for (int c = 0; c < ranges[i].num_chars; ++c) {
            // The pen starts at 0 for every glyph, so after the call x is the glyph's advance. At
            // 48 pixels an advance of 24 is stored as 0.5.
            float x = 0, y = 0;
            stbtt_aligned_quad q;
            stbtt_GetPackedQuad(packed[i].data(), kAtlasSize, kAtlasSize, c, &x, &y, &q, 0);
            char32_t cp = kRanges[i].first + static_cast<char32_t>(c);
            glyphs_[cp] = Glyph{q.x0 * unit, q.y0 * unit, q.x1 * unit, q.y1 * unit, q.s0,
                                q.t0,        q.s1,        q.t1,        x * unit};
        }
    }
    // The scale for a height of 1 puts the line metrics and kerning in the same units as the
    // glyphs above.
    const float scale = stbtt_ScaleForPixelHeight(&info, 1.0f);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = asc * scale;
    descent_ = desc * scale;
    lineGap_ = gap * scale;
    // Kerning between the printable ASCII letters is what a caption shows.
    for (char32_t a = 0x20; a <= 0x7E; ++a)
        for (char32_t b = 0x20; b <= 0x7E; ++b)
            if (int k =
                    stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b)))
                kerning_[PairKey(a, b)] = k * scale;
    width_ = height_ = kAtlasSize;
    pixels_ = std::move(atlas);
    // clear alone would keep the memory allocated; shrink_to_fit asks for it to be released.
    fontData_.clear();
    fontData_.shrink_to_fit();
    return {};
}

const FontAtlas::Glyph& FontAtlas::Find(char32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    if (it != glyphs_.end()) return it->second;
    return glyphs_.at(U'?');
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
    auto it = kerning_.find(PairKey(left, right));
    // Load stores only pairs with a nonzero adjustment, so a missing pair means 0.
    return it == kerning_.end() ? 0.0f : it->second;
}

}  // namespace hw
